// Headless Chromium on a profile folder of the test's own, driven through puppeteer-core.
import { accessSync, constants, mkdirSync } from 'node:fs';
import { delimiter, join } from 'node:path';
import puppeteer from 'puppeteer-core';

const candidates = ['chromium', 'chromium-browser', 'google-chrome'];
// Twice the logical screen, so that every logical pixel has page pixels of its own.
const defaultViewport = { width: 1280, height: 960 };

export function findChromium() {
    const chosen = process.env.ZQ49_CHROMIUM ?? process.env.CHROMIUM;
    if (chosen) return chosen;
    for (const folder of (process.env.PATH ?? '').split(delimiter)) {
        for (const name of candidates) {
            try {
                accessSync(join(folder, name), constants.X_OK);
                return join(folder, name);
            } catch {
                // not in this folder
            }
        }
    }
    throw new Error(`no Chromium on PATH (${candidates.join(', ')}); set ZQ49_CHROMIUM`);
}

// puppeteer's own defaults would mute the audio under test: the flags are all ours.
function chromiumFlags(profile) {
    const flags = [
        '--headless=new',
        '--disable-gpu',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--no-first-run',
        '--disable-quic',
        `--user-data-dir=${profile}`,
    ];
    // Chromium's sandbox refuses to run as root.
    if (process.getuid?.() === 0) flags.push('--no-sandbox');
    return flags;
}

// The browser on PROFILE; downloads, if asked for, land in DOWNLOADS and are told to
// onDownload(name) once complete.
export async function launchBrowser({ profile, downloads, onDownload, viewport = defaultViewport }) {
    mkdirSync(profile, { recursive: true });
    const browser = await puppeteer.launch({
        executablePath: findChromium(),
        ignoreDefaultArgs: true,
        args: chromiumFlags(profile),
        defaultViewport: viewport,
        protocolTimeout: 60_000,
    });
    const kill = () => browser.process()?.kill('SIGKILL');
    process.on('exit', kill);
    const close = browser.close.bind(browser);
    browser.close = async () => {
        process.off('exit', kill);
        await close();
    };
    if (downloads) await routeDownloads(browser, downloads, onDownload);
    return browser;
}

async function routeDownloads(browser, folder, onDownload) {
    mkdirSync(folder, { recursive: true });
    const session = await browser.target().createCDPSession();
    const names = new Map();
    session.on('Browser.downloadWillBegin', (event) => names.set(event.guid, event.suggestedFilename));
    session.on('Browser.downloadProgress', (event) => {
        if (event.state === 'completed' || event.state === 'canceled')
            onDownload?.(names.get(event.guid), event.state);
    });
    await session.send('Browser.setDownloadBehavior', {
        behavior: 'allow',
        downloadPath: folder,
        eventsEnabled: true,
    });
}
