// web.browser.fatal_error: a reader that cannot go on says why on the page, in the words the
// scripted host's run of the same road ends with, and stops.
//
//     node fatal-error.mjs --site SITE --tool ZQ49 --issue ISSUE_DIR --work WORK --out FAILURES
import { join } from 'node:path';
import { launchBrowser } from './lib/browser.mjs';
import { startRoadTest } from './lib/road-test.mjs';
import { loadRoad } from './lib/road.mjs';
import { ReaderPage } from './lib/reader-page.mjs';
import { check, runTest } from './lib/test-run.mjs';

const road = 'fatal-error';
// The exit code of a reader that fails (frame/quit.cpp).
const failedCode = '2';

await runTest('web.browser.fatal_error', async (cleanups) => {
    const test = await startRoadTest(cleanups, [road], { exitCode: failedCode });
    const reason = test.said[road].trimEnd().split('\n').pop();
    check(reason.startsWith('ZQ#49.EXE: '), `the scripted run ended without a reason: ${reason}`);

    const browser = await launchBrowser({ profile: join(test.work, 'profile') });
    cleanups.push(() => browser.close());
    const reader = new ReaderPage(await browser.newPage(), {
        outDir: join(test.out, road),
        log: join(test.work, `${road}-page.log`),
    });
    await reader.open(test.url);
    // The last steps run into the failure, which the step checks would take for a fault.
    const steps = loadRoad(new URL(`${road}.road`, import.meta.url).pathname);
    const last = steps.findLastIndex((step) => step.words[0] === 'shot');
    await reader.play(steps.slice(0, last + 1), join(test.work, road));
    await reader.play(steps.slice(last + 1).filter((step) => step.words[0] !== 'wait'), join(test.work, road));
    await reader.page.waitForFunction(() => window.zq49.state !== 'running', { timeout: 20_000 });
    const shown = await reader.page.evaluate(() => ({
        state: window.zq49.state,
        visible: !document.getElementById('zq49-message').hidden,
        text: document.getElementById('zq49-message-text').textContent,
    }));
    check(shown.state === 'failed', `the reader is '${shown.state}', not 'failed'`);
    check(shown.visible, 'the page shows no message');
    check(shown.text === reason, `the page says "${shown.text}", the scripted run "${reason}"`);
});
