// The reader's page under test: real input on #zq49-screen, and what window.zq49 tells.
import { appendFileSync, copyFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as delay } from 'node:timers/promises';
import { readPng, writeDifference } from './png.mjs';
import { stepText } from './road.mjs';

export const stepSeconds = Number(process.env.ZQ49_WEB_STEP_TIMEOUT ?? 20);
// How long a person holds a button or a key (as the window test does), and a finger for a long
// press: well past the half second after which a browser takes it for one.
const clickHoldMs = 80;
const keyHoldMs = 30;
const longPressMs = 1000;
// Once the peak has fallen to silence, it must stay there this long.
const quietHoldMs = 1000;

const inputEvents = ['keydown', 'keyup', 'mousedown', 'mouseup', 'mousemove', 'touchstart', 'touchmove', 'touchend'];

const keyNames = {
    Esc: 'Escape', Enter: 'Enter', Space: 'Space', Tab: 'Tab', Backspace: 'Backspace',
    Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown', Home: 'Home',
    End: 'End', PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete', Hash: '#',
    Shift: 'Shift', Ctrl: 'Control', Alt: 'Alt',
};

function browserKey(name) {
    if (keyNames[name]) return keyNames[name];
    if (/^F([1-9]|1[0-2])$/.test(name) || /^[A-Za-z0-9]$/.test(name)) return name;
    throw new Error(`the browser test cannot type key ${name}`);
}

function mouseButton(name = 'left') {
    if (!['left', 'right', 'middle'].includes(name)) throw new Error(`no mouse button ${name}`);
    return name;
}

// The page pixel in the middle of a logical pixel's first half pixel (the design's mapping:
// floor((x - left) * 1280 / width), floor((y - top) * 960 / height)), as the window test lands
// on its window pixels.
function pagePixel(logical, start, extent, halves) {
    const at = (half) => Math.ceil(start + (half * extent) / halves);
    const first = at(2 * logical);
    const last = at(2 * logical + 1) - 1;
    return last >= first ? Math.floor((first + last) / 2) : first;
}

export class ReaderPage {
    // OUTDIR gets the pictures of a failed shot; TOUCH plays clicks as taps (a right click as a
    // long press).
    constructor(page, { outDir, log, touch = false }) {
        this.page = page;
        this.outDir = outDir;
        this.log = log;
        this.touch = touch;
        this.started = Date.now();
        // The reader's console text reaches the page's console, line by line.
        this.consoleLines = [];
        page.on('console', (message) => {
            this.consoleLines.push(message.text());
            appendFileSync(log, `console.${message.type()}: ${message.text()}\n`);
        });
        page.on('pageerror', (error) => appendFileSync(log, `page error: ${error.message}\n`));
    }

    note(text) {
        console.log(`${((Date.now() - this.started) / 1000).toFixed(1).padStart(6)} s  ${text}`);
    }

    async open(url) {
        // Where the program's count of idle looks stood when the last input event reached the
        // page: noted before the page's own listeners run, while the program waits for it.
        await this.page.evaluateOnNewDocument((types) => {
            window.__zq49IdleAtInput = 0;
            const note = () => (window.__zq49IdleAtInput = window.zq49?.idle ?? 0);
            for (const type of types) window.addEventListener(type, note, true);
        }, inputEvents);
        await this.page.goto(url, { waitUntil: 'load' });
        await this.page
            .waitForFunction(() => window.zq49 && window.zq49.state !== 'loading', {
                timeout: stepSeconds * 1000,
            })
            .catch(() => {
                throw new Error(`the page at ${url} never left 'loading' in ${stepSeconds} s`);
            });
        await this.expectRunning('at the start');
        // Keys go where a user's would: to the screen, once it has the focus.
        await this.page.focus('#zq49-screen').catch(() => {});
        this.note(`page ${url} running`);
    }

    async state() {
        return this.page.evaluate(() => ({ state: window.zq49.state, error: window.zq49.error }));
    }

    async expectRunning(where) {
        const { state, error } = await this.state();
        if (state === 'failed') throw new Error(`the reader failed ${where}: ${error}`);
        if (state !== 'running') throw new Error(`the reader is '${state}' ${where}`);
    }

    async audio() {
        return this.page.evaluate(() => ({ ...window.zq49.audio }));
    }

    async downloads() {
        return this.page.evaluate(() => [...window.zq49.downloads]);
    }

    // Until the program has looked for input and found nothing new twice since the last input
    // event reached the page (at once if it already has: a program asleep until the next input
    // looks no more), or has stopped running. Twice: the first such look is the one that takes in
    // what arrived meanwhile.
    async settle(what) {
        const settled = this.page.evaluate(
            () =>
                new Promise((resolve) => {
                    const zq49 = window.zq49;
                    const check = () => {
                        if (zq49.idle >= window.__zq49IdleAtInput + 2 || zq49.state !== 'running') resolve();
                        else requestAnimationFrame(check);
                    };
                    zq49.whenIdle().then(check);
                    check();
                }),
        );
        let timer;
        const timeout = new Promise((_, reject) => {
            timer = setTimeout(
                () => reject(new Error(`${what}: the program did not look for input again in ${stepSeconds} s`)),
                stepSeconds * 1000,
            );
        });
        try {
            await Promise.race([settled, timeout]);
        } finally {
            clearTimeout(timer);
        }
    }

    async screenPoint(x, y) {
        const box = await this.page.$eval('#zq49-screen', (screen) => {
            const r = screen.getBoundingClientRect();
            return { left: r.left, top: r.top, width: r.width, height: r.height };
        });
        return { x: pagePixel(x, box.left, box.width, 1280), y: pagePixel(y, box.top, box.height, 960) };
    }

    async move(x, y) {
        const point = await this.screenPoint(x, y);
        await this.page.mouse.move(point.x, point.y);
    }

    async click(x, y, button) {
        if (this.touch) return this.tap(x, y, button);
        await this.move(x, y);
        // A person's click: the button stays down long enough for a program that polls it.
        await this.page.mouse.down({ button });
        await delay(clickHoldMs);
        await this.page.mouse.up({ button });
    }

    async tap(x, y, button) {
        const point = await this.screenPoint(x, y);
        if (button === 'left') return this.page.touchscreen.tap(point.x, point.y);
        if (button !== 'right') throw new Error(`a touch has no ${button} button`);
        await this.page.touchscreen.touchStart(point.x, point.y);
        await delay(longPressMs);
        await this.page.touchscreen.touchEnd();
    }

    async key(name) {
        const key = browserKey(name);
        // Held for a moment, as a typist does, so that a program watching the keyboard port sees
        // the press before the release.
        await this.page.keyboard.down(key);
        await delay(keyHoldMs);
        await this.page.keyboard.up(key);
    }

    async play(steps, shotsDir) {
        for (const step of steps) await this.step(step, shotsDir);
    }

    async step(step, shotsDir) {
        const [verb, ...rest] = step.words;
        const what = stepText(step);
        if (step.browserOnly) {
            if (verb === 'loud') return this.waitForLoud(what);
            if (verb === 'quiet') return this.waitForQuiet(what);
            if (verb === 'sleep') return delay(Number(rest[0]));
            throw new Error(`unknown browser step, ${what}`);
        }
        switch (verb) {
            case 'shot':
                return this.waitForShot(rest[0], join(shotsDir, `${rest[0]}.png`));
            case 'key':
                return this.key(rest[0]);
            case 'keydown':
                return this.page.keyboard.down(browserKey(rest[0]));
            case 'keyup':
                return this.page.keyboard.up(browserKey(rest[0]));
            case 'move':
                return this.move(Number(rest[0]), Number(rest[1]));
            case 'press':
                return this.page.mouse.down({ button: mouseButton(rest[0]) });
            case 'release':
                return this.page.mouse.up({ button: mouseButton(rest[0]) });
            case 'click':
                return this.click(Number(rest[0]), Number(rest[1]), mouseButton(rest[2]));
            case 'wait':
                // Emulated time on the scripted host is real time in the browser.
                return delay(Number(rest[0]));
            case 'idle':
                return this.settle(what);
            default:
                throw new Error(`the browser cannot play ${what}`);
        }
    }

    async showExpected(shot) {
        const { width, height, rgba } = readPng(shot);
        await this.page.evaluate(
            (base64, width, height) => {
                const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
                window.__zq49Expected = { width, height, bytes };
            },
            rgba.toString('base64'),
            width,
            height,
        );
    }

    // How many pixels of the frame canvas, read back at its own size, differ from the expected.
    async frameDifference() {
        return this.page.evaluate(() => {
            const canvas = window.zq49.frameCanvas ?? document.getElementById('zq49-frame');
            const expected = window.__zq49Expected;
            const size = `${canvas.width}×${canvas.height}`;
            if (canvas.width !== expected.width || canvas.height !== expected.height)
                return { size, differing: canvas.width * canvas.height || 1 };
            const actual = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let differing = 0;
            for (let i = 0; i < actual.length; i += 4) {
                if (
                    actual[i] !== expected.bytes[i] ||
                    actual[i + 1] !== expected.bytes[i + 1] ||
                    actual[i + 2] !== expected.bytes[i + 2] ||
                    actual[i + 3] !== expected.bytes[i + 3]
                )
                    differing += 1;
            }
            return { size, differing };
        });
    }

    // A chance for the frame to change: the program's next look for input, or the next frame of
    // the display, whichever comes first.
    async nextChance() {
        await this.page.evaluate(
            () =>
                new Promise((resolve) => {
                    window.zq49.whenIdle().then(resolve);
                    requestAnimationFrame(() => resolve());
                }),
        );
    }

    async waitForShot(name, shot) {
        await this.showExpected(shot);
        const deadline = Date.now() + stepSeconds * 1000;
        for (;;) {
            const { size, differing } = await this.frameDifference();
            if (differing === 0) break;
            const { state, error } = await this.state();
            if (state !== 'running' || Date.now() > deadline) {
                const pictures = await this.keepMismatch(name, shot);
                throw new Error(
                    `shot ${name}: the frame canvas never showed it in ${stepSeconds} s ` +
                        `(${differing} pixels differ at last, canvas ${size}` +
                        `${state === 'running' ? '' : `; the reader is '${state}'${error ? `: ${error}` : ''}`}` +
                        `; see ${pictures})`,
                );
            }
            await this.nextChance();
        }
        this.note(`shot ${name} matches`);
    }

    async keepMismatch(name, shot) {
        mkdirSync(this.outDir, { recursive: true });
        const actual = join(this.outDir, `${name}-actual.png`);
        const expected = join(this.outDir, `${name}-expected.png`);
        const dataUrl = await this.page.evaluate(() =>
            (window.zq49.frameCanvas ?? document.getElementById('zq49-frame')).toDataURL('image/png'),
        );
        writeFileSync(actual, Buffer.from(dataUrl.replace(/^data:image\/png;base64,/, ''), 'base64'));
        copyFileSync(shot, expected);
        writeDifference(expected, actual, join(this.outDir, `${name}-difference.png`));
        return `${this.outDir}/${name}-{actual,expected,difference}.png`;
    }

    async waitForLoud(what) {
        await this.page
            .waitForFunction(() => window.zq49.audio.running && window.zq49.audio.peak > 0, {
                polling: 'raf',
                timeout: stepSeconds * 1000,
            })
            .catch(async () => {
                throw new Error(`${what}: no music heard in ${stepSeconds} s (${JSON.stringify(await this.audio())})`);
            });
        this.note(`music heard (peak ${(await this.audio()).peak})`);
    }

    async waitForQuiet(what) {
        await this.page
            .waitForFunction(() => window.zq49.audio.peak === 0, { polling: 'raf', timeout: stepSeconds * 1000 })
            .catch(async () => {
                throw new Error(`${what}: still sound after ${stepSeconds} s (${JSON.stringify(await this.audio())})`);
            });
        const loudest = await this.page.evaluate(
            (holdMs) =>
                new Promise((resolve) => {
                    const until = performance.now() + holdMs;
                    let loudest = 0;
                    const sample = () => {
                        loudest = Math.max(loudest, window.zq49.audio.peak);
                        if (performance.now() < until) requestAnimationFrame(sample);
                        else resolve(loudest);
                    };
                    sample();
                }),
            quietHoldMs,
        );
        if (loudest !== 0) throw new Error(`${what}: sound came back after the silence (peak ${loudest})`);
        this.note('silence');
    }

    async waitForEnd() {
        await this.page
            .waitForFunction(() => window.zq49.state !== 'running', { polling: 'raf', timeout: stepSeconds * 1000 })
            .catch(() => {
                throw new Error(`the reader did not end in ${stepSeconds} s after the road`);
            });
        const { state, error } = await this.state();
        if (state !== 'ended') throw new Error(`the reader ${state} at the end${error ? `: ${error}` : ''}`);
        this.note('the reader ended');
    }
}
