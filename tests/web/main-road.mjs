// web.browser.main_road: the reader's main road in headless Chromium against the same road on the
// scripted host: every shot on the frame canvas, the music heard and then silent, the saved files
// arriving as downloads byte for byte.
//
//     node main-road.mjs --site SITE --tool ZQ49 --issue ISSUE_DIR --work WORK --out FAILURES
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as delay } from 'node:timers/promises';
import { launchBrowser } from './lib/browser.mjs';
import { stepSeconds } from './lib/reader-page.mjs';
import { startRoadTest } from './lib/road-test.mjs';
import { writtenFiles } from './lib/scripted.mjs';
import { check, runTest } from './lib/test-run.mjs';

const isSavedItem = (name) => /^ZQ49TEXT\.\d{3}$|^ZQ49G\d{3}\.PCX$/.test(name);
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

await runTest('web.browser.main_road', async (cleanups) => {
    const test = await startRoadTest(cleanups, ['main']);
    const saved = writtenFiles(test.scriptedRun).filter(isSavedItem);
    check(saved.length === 2, `the scripted run saved ${saved.join(', ') || 'nothing'}, not a text and a picture`);

    const downloadFolder = join(test.work, 'downloads');
    const finished = [];
    const browser = await launchBrowser({
        profile: join(test.work, 'profile'),
        downloads: downloadFolder,
        onDownload: (name, state) => finished.push({ name, state }),
    });
    cleanups.push(() => browser.close());
    const reader = await test.follow(browser, 'main');

    const audio = await reader.audio();
    check(audio.played > 0, `the worklet played no sound: ${JSON.stringify(audio)}`);
    check(audio.dropped === 0, `the worklet dropped ${audio.dropped} frames: ${JSON.stringify(audio)}`);

    const offered = await reader.downloads();
    check(same([...offered].sort(), saved), `the page offered ${offered.join(', ') || 'nothing'}, not ${saved.join(', ')}`);
    const deadline = Date.now() + stepSeconds * 1000;
    while (finished.length < saved.length && Date.now() < deadline) await delay(50);
    for (const { name, state } of finished) check(state === 'completed', `the download of ${name} was ${state}`);
    const arrived = readdirSync(downloadFolder).sort();
    check(same(arrived, saved), `downloads arrived as ${arrived.join(', ') || 'nothing'}, not ${saved.join(', ')}`);
    for (const name of saved) {
        const expected = readFileSync(join(test.scriptedRun, name));
        const actual = readFileSync(join(downloadFolder, name));
        check(
            expected.equals(actual),
            `the downloaded ${name} (${actual.length} bytes) differs from the scripted run's (${expected.length})`,
        );
    }
    reader.note(`downloads ${saved.join(", ")} match; ${audio.played} frames played, none dropped`);
});
