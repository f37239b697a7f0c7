// web.browser.second_visit: one profile, two visits. The first unpacks the modules; on the
// second, told "N" at the unpack question, the reader plays the intro's song from the files the
// first visit kept, as the scripted host's two runs in one folder do.
//
//     node second-visit.mjs --site SITE --tool ZQ49 --issue ISSUE_DIR --work WORK --out FAILURES
import { join } from 'node:path';
import { launchBrowser } from './lib/browser.mjs';
import { startRoadTest } from './lib/road-test.mjs';
import { runTest } from './lib/test-run.mjs';

const visits = ['second-visit-first', 'second-visit-again'];

await runTest('web.browser.second_visit', async (cleanups) => {
    const test = await startRoadTest(cleanups, visits);
    const profile = join(test.work, 'profile');
    for (const visit of visits) {
        // A browser of its own each time: what the first visit kept must be on disk.
        const browser = await launchBrowser({ profile });
        try {
            await test.follow(browser, visit);
        } finally {
            await browser.close();
        }
    }
});
