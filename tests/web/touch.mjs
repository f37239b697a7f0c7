// web.browser.touch: under Chromium's touch emulation, a tap on the menu's Next button turns the
// page and a long press jumps to the last one, as a click and a right click do on the scripted
// host.
//
//     node touch.mjs --site SITE --tool ZQ49 --issue ISSUE_DIR --work WORK --out FAILURES
import { join } from 'node:path';
import { launchBrowser } from './lib/browser.mjs';
import { startRoadTest } from './lib/road-test.mjs';
import { runTest } from './lib/test-run.mjs';

await runTest('web.browser.touch', async (cleanups) => {
    const test = await startRoadTest(cleanups, ['touch']);
    const browser = await launchBrowser({
        profile: join(test.work, 'profile'),
        viewport: { width: 1280, height: 960, hasTouch: true },
    });
    cleanups.push(() => browser.close());
    await test.follow(browser, 'touch', { touch: true });
});
