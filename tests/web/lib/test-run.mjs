// What every browser test shares: its options (--name value), a clean work folder, and an end
// that says why it failed and leaves nothing running.
import { mkdirSync, rmSync } from 'node:fs';
import { resolve } from 'node:path';

export function options(required) {
    const argv = process.argv.slice(2);
    const given = {};
    for (let i = 0; i < argv.length; i += 2) {
        if (!argv[i].startsWith('--') || argv[i + 1] === undefined) throw new Error(`bad option ${argv[i]}`);
        given[argv[i].slice(2)] = resolve(argv[i + 1]);
    }
    const missing = required.filter((name) => !(name in given));
    if (missing.length) throw new Error(`needs ${missing.map((name) => `--${name}`).join(' ')}`);
    return given;
}

export function freshFolder(folder) {
    rmSync(folder, { recursive: true, force: true });
    mkdirSync(folder, { recursive: true });
    return folder;
}

export function check(condition, message) {
    if (!condition) throw new Error(message);
}

// Runs BODY(cleanups): each cleanup pushed is run at the end, last first, pass or fail.
export async function runTest(name, body) {
    const cleanups = [];
    const stop = () => process.exit(1);
    process.on('SIGTERM', stop);
    process.on('SIGINT', stop);
    try {
        await body(cleanups);
        console.log(`${name}: passed`);
    } catch (error) {
        console.error(`FAIL: ${name}: ${error.message}`);
        process.exitCode = 1;
    } finally {
        for (const cleanup of cleanups.reverse()) await cleanup().catch(() => {});
    }
}
