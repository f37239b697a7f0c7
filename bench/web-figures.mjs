// The web edition's figures on a built site (bench/web-figures.sh runs it): download sizes,
// page load to the first frame, and the main thread's CPU in the idle menu with and without
// music. Measurements only: nothing here passes or fails on a figure.
//
//     node bench/web-figures.mjs SITE_DIR
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync, statSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { setTimeout as delay } from 'node:timers/promises';
import { findChromium, launchBrowser } from '../tests/web/lib/browser.mjs';
import { ReaderPage, stepSeconds } from '../tests/web/lib/reader-page.mjs';
import { loadRoad } from '../tests/web/lib/road.mjs';
import { serveSite } from '../tests/web/lib/site.mjs';

const loads = 5;
const windowSeconds = Number(process.env.ZQ49_WEB_IDLE_SECONDS ?? 20);
const programFiles = ['zq49.wasm', 'zq49.js', 'zq49.data'];
const pageFiles = ['index.html', 'zq49-page.js', 'zq49-audio.js', 'zq49.css'];
const aims = { wasmBytes: 2.5e6, wasmGzipBytes: 800e3, loadMs: 1000, musicCpu: 6, silentCpu: 1 };

// Both roads up to the menu, as the browser tests walk them; their shots need the scripted
// host's pictures, and the steps' idle waits already hold each key back until it is looked for.
const idleRoads = [
    { name: 'with music', road: 'main', aim: aims.musicCpu, music: true },
    { name: 'without music', road: 'touch', aim: aims.silentCpu, music: false },
];

const site = process.argv[2];
if (!site) throw new Error('usage: node bench/web-figures.mjs SITE_DIR');
const work = mkdtempSync(join(tmpdir(), 'zq49-web-figures-'));

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const ms = (value) => `${value.toFixed(0)} ms`;
const verdict = (value, aim) => (value <= aim ? 'meets' : 'misses');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// What a server sends for FILE when it compresses: gzip -9.
function gzippedBytes(file) {
    return execFileSync('gzip', ['-9', '-c', file], { maxBuffer: 1 << 30 }).length;
}

function filesUnder(folder) {
    return readdirSync(folder, { recursive: true })
        .map((name) => join(folder, name))
        .filter((path) => statSync(path).isFile());
}

function sizeRow(label, paths) {
    let plain = 0;
    let gzipped = 0;
    for (const path of paths) {
        plain += statSync(path).size;
        gzipped += gzippedBytes(path);
    }
    return { label, plain, gzipped };
}

function printSizes() {
    const programRows = programFiles.map((name) => sizeRow(name, [join(site, name)]));
    const page = sizeRow('page files', pageFiles.map((name) => join(site, name)));
    const total = sizeRow('total', [...programFiles, ...pageFiles].map((name) => join(site, name)));
    const reader = new Set([...programFiles, ...pageFiles]);
    const rest = filesUnder(site).filter((path) => !reader.has(relative(site, path)));
    const text = sizeRow(`text edition (${rest.length} files)`, rest);
    console.log('Download size           plain         gzip -9');
    for (const row of [...programRows, page, total, text])
        console.log(`  ${row.label.padEnd(22)}${kb(row.plain).padStart(11)}${kb(row.gzipped).padStart(16)}`);
    const wasm = programRows[0];
    console.log(
        `  aim: wasm <= 2.5 MB (${verdict(wasm.plain, aims.wasmBytes)}), <= 800 KB gzipped ` +
            `(${verdict(wasm.gzipped, aims.wasmGzipBytes)})`,
    );
}

// A browser on a profile of its own, closed whatever happens to BODY.
async function withBrowser(name, body) {
    const browser = await launchBrowser({ profile: join(work, `profile-${name}`) });
    try {
        return await body(browser);
    } finally {
        await browser.close();
    }
}

// The page's own clock (from navigation start) when zq49.frames and zq49.idle first become 1,
// caught by setters around window.zq49 before the page's script defines it. The first frame can
// be the start-up screen half drawn; the first look for input finds it whole.
function noteFirsts() {
    let zq49;
    window.__zq49FirstAt = {};
    Object.defineProperty(window, 'zq49', {
        configurable: true,
        get: () => zq49,
        set(value) {
            zq49 = value;
            for (const key of ['frames', 'idle']) {
                let count = value[key];
                Object.defineProperty(value, key, {
                    enumerable: true,
                    get: () => count,
                    set(next) {
                        if (count === 0 && next >= 1) window.__zq49FirstAt[key] = performance.now();
                        count = next;
                    },
                });
            }
        },
    });
}

async function loadToStartUp(url, run) {
    return withBrowser(`load-${run}`, async (browser) => {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(noteFirsts);
        await page.goto(url, { waitUntil: 'domcontentloaded' });
        const handle = await page.waitForFunction(
            () => window.__zq49FirstAt.frames && window.__zq49FirstAt.idle && window.__zq49FirstAt,
            { timeout: stepSeconds * 1000 },
        );
        return handle.jsonValue();
    });
}

async function printLoads(url) {
    const runs = [];
    for (let run = 0; run < loads; run++) runs.push(await loadToStartUp(url, run));
    console.log('\nPage load to the start-up screen (from navigation start, fresh profile each load)');
    console.log('                                 first  median of 5   all');
    const rows = [
        ['first frame (frames = 1)', 'frames'],
        ['first look for input', 'idle'],
    ];
    for (const [label, key] of rows) {
        const times = runs.map((run) => run[key]);
        console.log(
            `  ${label.padEnd(26)}${ms(times[0]).padStart(9)}${ms(median(times)).padStart(13)}   ` +
                times.map((t) => t.toFixed(0)).join(', '),
        );
    }
    console.log(`  aim: first frame <= 1 s (${verdict(median(runs.map((run) => run.frames)), aims.loadMs)})`);
}

async function metrics(session) {
    const { metrics: list } = await session.send('Performance.getMetrics');
    return Object.fromEntries(list.map(({ name, value }) => [name, value]));
}

async function idleFigures(url, { name, road, music }) {
    return withBrowser(road, async (browser) => {
        const reader = new ReaderPage(await browser.newPage(), { outDir: work, log: join(work, `${road}-page.log`) });
        const roadFile = new URL(`../tests/web/${road}.road`, import.meta.url).pathname;
        const steps = loadRoad(roadFile);
        const menu = steps.findIndex((step) => step.words.join(' ') === 'shot menu');
        if (menu < 0) throw new Error(`${roadFile} never reaches "shot menu"`);
        await reader.open(url);
        reader.note(`road ${road} to the menu, ${name}`);
        await reader.play(steps.slice(0, menu).filter((step) => step.words[0] !== 'shot'));
        await reader.settle('the menu');
        if (music) await reader.waitForLoud('the menu');
        await reader.expectRunning('in the menu');

        const session = await reader.page.createCDPSession();
        await session.send('Performance.enable', { timeDomain: 'timeTicks' });
        const count = () =>
            reader.page.evaluate(() => ({ frames: window.zq49.frames, looks: window.zq49.idle, ...window.zq49.audio }));
        const before = await metrics(session);
        const startCount = await count();
        await delay(windowSeconds * 1000);
        const after = await metrics(session);
        const endCount = await count();
        await reader.expectRunning('at the end of the window');
        const seconds = after.Timestamp - before.Timestamp;
        const share = (key) => (100 * (after[key] - before[key])) / seconds;
        return {
            task: share('TaskDuration'),
            script: share('ScriptDuration'),
            seconds,
            framesPerSecond: (endCount.frames - startCount.frames) / seconds,
            looksPerSecond: (endCount.looks - startCount.looks) / seconds,
            played: endCount.played - startCount.played,
            dropped: endCount.dropped - startCount.dropped,
        };
    });
}

async function printIdle(url) {
    const rows = [];
    for (const idle of idleRoads) rows.push({ ...idle, ...(await idleFigures(url, idle)) });
    console.log(`\nMain thread in the idle menu (CDP Performance.getMetrics over ${windowSeconds} s, % of one core)`);
    console.log('                        task    script   frames/s    looks/s   worklet played  dropped');
    for (const row of rows) {
        const line =
            `  ${row.name.padEnd(18)}${row.task.toFixed(2).padStart(7)} %${row.script.toFixed(2).padStart(7)} %` +
            `${row.framesPerSecond.toFixed(1).padStart(11)}${row.looksPerSecond.toFixed(1).padStart(11)}` +
            `${String(row.played).padStart(17)}${String(row.dropped).padStart(9)}`;
        console.log(line);
    }
    for (const row of rows) console.log(`  aim ${row.name}: <= ${row.aim} % (${verdict(row.task, row.aim)})`);
}

// Debian's chromium wrapper script talks on standard error about its own start.
const version = execFileSync(findChromium(), ['--version'], { stdio: ['ignore', 'pipe', 'ignore'] }).toString().trim();
const [one, five, fifteen] = loadavg();
console.log(
    `Site ${site}; ${findChromium()} (${version}), ` +
        `headless, no GPU; ${cpus().length} cores, load ${one.toFixed(2)} ${five.toFixed(2)} ${fifteen.toFixed(2)}\n`,
);
printSizes();
const server = await serveSite(site, join(work, 'server.log'));
let failed = true;
try {
    await printLoads(server.url);
    await printIdle(server.url);
    failed = false;
} finally {
    await server.close();
    const [after] = loadavg();
    console.log(`\nLoad at the end ${after.toFixed(2)}`);
    if (failed) console.error(`the page logs and profiles are kept in ${work}`);
    else rmSync(work, { recursive: true, force: true });
}
