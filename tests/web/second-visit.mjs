// web.browser.second_visit: one profile, two visits. The first unpacks the modules; on the
// second, told "N" at the unpack question, the reader unpacks nothing and plays the intro's song
// from the files the first visit kept, as the scripted host's two runs in one folder do.
//
//     node second-visit.mjs --site SITE --tool ZQ49 --issue ISSUE_DIR --work WORK --out FAILURES
import { join } from 'node:path';
import { launchBrowser } from './lib/browser.mjs';
import { startRoadTest } from './lib/road-test.mjs';
import { check, runTest } from './lib/test-run.mjs';

const visits = ['second-visit-first', 'second-visit-again'];
// What the reader's console says while it unpacks, which the frames never show for long.
const unpackingLine = 'Musics decompressing';

await runTest('web.browser.second_visit', async (cleanups) => {
    const test = await startRoadTest(cleanups, visits);
    const profile = join(test.work, 'profile');
    const unpacked = [];
    for (const visit of visits) {
        // A browser of its own each time: what the first visit kept must be on disk.
        const browser = await launchBrowser({ profile });
        try {
            const reader = await test.follow(browser, visit);
            unpacked.push(reader.consoleLines.some((line) => line.includes(unpackingLine)));
        } finally {
            await browser.close();
        }
    }
    check(unpacked[0], `the first visit's console never said "${unpackingLine}"`);
    check(!unpacked[1], `the second visit unpacked the modules again`);
});
