// web.text_edition: the site's text edition as Chromium shows it. Each article page holds its
// article's text exactly as `zq49 export` writes it (read as the reader sees it: the article
// element's rendered text, so that markup or styling that loses a line or a space shows), every
// exported article has a page the contents link to, and every link of every page resolves.
//
//     node text-edition.mjs --site SITE --tool ZQ49 --issue ISSUE_DIR --work WORK --out FAILURES
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser } from './lib/browser.mjs';
import { serveSite } from './lib/site.mjs';
import { check, freshFolder, options, runTest } from './lib/test-run.mjs';

const articleSelector = '#article, article';

// Where two texts part, for the message.
function firstDifference(expected, actual) {
    const a = expected.split('\n');
    const b = actual.split('\n');
    const line = a.findIndex((text, i) => text !== b[i]);
    const at = line < 0 ? a.length : line;
    const shown = (text) => JSON.stringify(text === undefined || text.length <= 100 ? text : `${text.slice(0, 100)}…`);
    return `line ${at + 1}: expected ${shown(a[at])}, the page has ${shown(b[at])}`;
}

await runTest('web.text_edition', async (cleanups) => {
    const opt = options(['site', 'tool', 'issue', 'work', 'out']);
    const work = freshFolder(opt.work);
    freshFolder(opt.out);
    const exported = join(work, 'export');
    execFileSync(opt.tool, ['export', exported], { cwd: opt.issue, stdio: ['ignore', 'ignore', 'inherit'] });
    const texts = readdirSync(exported).filter((name) => name.endsWith('.txt')).sort();
    check(texts.length > 0, 'zq49 export wrote no article');

    const site = await serveSite(opt.site, join(work, 'server.log'));
    cleanups.push(() => site.close());
    const browser = await launchBrowser({ profile: join(work, 'profile') });
    cleanups.push(() => browser.close());
    const page = await browser.newPage();

    const textFolder = join(opt.site, 'text');
    const pages = readdirSync(textFolder).filter((name) => name.endsWith('.html')).sort();
    check(pages.includes('index.html'), `${textFolder} has no index.html`);
    const links = new Set();
    const linkedFromContents = new Set();
    const articles = new Map(); // page name -> its article's text
    for (const name of pages) {
        const url = new URL(`text/${name}`, site.url).href;
        const response = await page.goto(url, { waitUntil: 'load' });
        check(response.status() === 200, `${url}: ${response.status()}`);
        const seen = await page.evaluate((selector) => {
            const article = document.querySelector(selector);
            const targets = [...document.querySelectorAll('a[href], link[href], img[src]')].map(
                (e) => e.href || e.src,
            );
            const missingAnchors = [...document.querySelectorAll('a[href^="#"]')]
                .map((a) => a.getAttribute('href').slice(1))
                .filter((id) => id && !document.getElementById(id));
            return { article: article ? article.innerText : null, targets, missingAnchors };
        }, articleSelector);
        check(seen.missingAnchors.length === 0, `${name} links to #${seen.missingAnchors.join(', #')}, which it lacks`);
        for (const target of seen.targets) {
            const bare = new URL(target);
            bare.hash = '';
            links.add(bare.href);
            if (name === 'index.html') linkedFromContents.add(bare.href);
        }
        if (seen.article !== null) articles.set(name, seen.article);
    }

    for (const link of links) {
        const response = await fetch(link);
        await response.arrayBuffer();
        check(response.status === 200, `the link ${link} answers ${response.status}`);
    }

    // Each exported article is on exactly one page, and each article page is one of them.
    const unclaimed = new Map(articles);
    for (const text of texts) {
        const expected = readFileSync(join(exported, text), 'utf8');
        const found = [...unclaimed].find(([, shown]) => shown === expected);
        if (!found) {
            const sameName = text.replace(/\.txt$/, '.html');
            mkdirSync(opt.out, { recursive: true });
            if (articles.has(sameName)) writeFileSync(join(opt.out, `${sameName}.txt`), articles.get(sameName));
            throw new Error(
                `no article page shows ${text} as exported` +
                    (articles.has(sameName)
                        ? ` (${sameName}, ${firstDifference(expected, articles.get(sameName))}; its text is in ${opt.out})`
                        : ''),
            );
        }
        const [name] = found;
        check(
            linkedFromContents.has(new URL(`text/${name}`, site.url).href),
            `the contents page does not link to ${name}`,
        );
        unclaimed.delete(name);
    }
    check(unclaimed.size === 0, `article pages with no exported article: ${[...unclaimed.keys()].join(', ')}`);
    console.log(`${texts.length} articles as exported, ${links.size} links resolve`);
});
