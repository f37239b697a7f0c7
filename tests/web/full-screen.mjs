// web.browser.full_screen: Alt+Enter on the picture and the page's button take the reader to full
// screen and back, as Alt+Enter does in the window.
//
//     node full-screen.mjs --site SITE --tool ZQ49 --issue ISSUE_DIR --work WORK --out FAILURES
import { join } from 'node:path';
import { setTimeout as delay } from 'node:timers/promises';
import { launchBrowser } from './lib/browser.mjs';
import { serveSite } from './lib/site.mjs';
import { check, freshFolder, options, runTest } from './lib/test-run.mjs';

const changeSeconds = 10;

await runTest('web.browser.full_screen', async (cleanups) => {
    const opt = options(['site', 'work']);
    const work = freshFolder(opt.work);
    const site = await serveSite(opt.site, join(work, 'server.log'));
    cleanups.push(() => site.close());
    const browser = await launchBrowser({ profile: join(work, 'profile') });
    cleanups.push(() => browser.close());
    const page = await browser.newPage();
    await page.goto(site.url);
    await page.waitForFunction(() => window.zq49?.frames > 0, { timeout: 20_000 });

    const fullScreenIs = async (wanted, after) => {
        const deadline = Date.now() + changeSeconds * 1000;
        for (;;) {
            const now = await page.evaluate(() => document.fullscreenElement?.id ?? null);
            if (now === wanted) return;
            check(Date.now() < deadline, `after ${after}, full screen is ${now}, not ${wanted}`);
            await delay(50);
        }
    };
    const altEnter = async () => {
        await page.keyboard.down('Alt');
        await page.keyboard.press('Enter');
        await page.keyboard.up('Alt');
    };

    await page.click('#zq49-screen');
    await altEnter();
    await fullScreenIs('zq49-stage', 'Alt+Enter');
    await altEnter();
    await fullScreenIs(null, 'a second Alt+Enter');
    await page.click('#zq49-full');
    await fullScreenIs('zq49-stage', 'the full-screen button');
    check(await page.evaluate(() => window.zq49.state) === 'running', 'the reader stopped');
});
