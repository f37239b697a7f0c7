// A browser test of roads (tests/web/NAME.road): the scripted host runs them one after another
// in one folder for the expected shots and files, and the site is served for the browser to
// follow them.
import { join } from 'node:path';
import { ReaderPage } from './reader-page.mjs';
import { loadRoad } from './road.mjs';
import { freshRunFolder, runScripted } from './scripted.mjs';
import { serveSite } from './site.mjs';
import { freshFolder, options } from './test-run.mjs';

const roadFile = (name) => new URL(`../${name}.road`, import.meta.url).pathname;

// The scripted runs must end with EXITCODE.
export async function startRoadTest(cleanups, roads, { exitCode = '0' } = {}) {
    const opt = options(['site', 'tool', 'issue', 'work', 'out']);
    const work = freshFolder(opt.work);
    freshFolder(opt.out);
    const scriptedRun = join(work, 'scripted-run');
    freshRunFolder(opt.issue, scriptedRun);
    const said = {};
    for (const road of roads) said[road] = runScripted(opt.tool, roadFile(road), scriptedRun, join(work, road), exitCode);
    const site = await serveSite(opt.site, join(work, 'server.log'));
    cleanups.push(() => site.close());
    return {
        work,
        scriptedRun,
        url: site.url,
        out: opt.out,
        said, // each scripted run's standard error
        // The road on a new page of BROWSER, to the reader's end; the page's ReaderPage.
        async follow(browser, road, { touch = false } = {}) {
            const log = join(work, `${road}-page.log`);
            const reader = new ReaderPage(await browser.newPage(), { outDir: join(opt.out, road), log, touch });
            reader.note(`road ${road}`);
            try {
                await reader.open(site.url);
                await reader.play(loadRoad(roadFile(road)), join(work, road));
                await reader.waitForEnd();
            } catch (error) {
                error.message += ` (the page's console: ${log})`;
                throw error;
            }
            return reader;
        },
    };
}
