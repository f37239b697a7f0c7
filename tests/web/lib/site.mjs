// The site on a static server of its own, as `./run --web` serves it, on a free port of 127.0.0.1.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createWriteStream } from 'node:fs';
import { setTimeout as delay } from 'node:timers/promises';

const startSeconds = 20;

export async function serveSite(directory, logFile) {
    const python = process.env.PYTHON ?? 'python3';
    const server = spawn(
        python,
        ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', directory, '0'],
        { stdio: ['ignore', 'pipe', 'pipe'] },
    );
    const log = createWriteStream(logFile);
    server.stderr.pipe(log);
    const stop = () => server.exitCode === null && server.signalCode === null && server.kill();
    process.on('exit', stop);
    try {
        const port = await announcedPort(server);
        const url = `http://127.0.0.1:${port}/`;
        await answering(url);
        return {
            url,
            async close() {
                process.off('exit', stop);
                if (stop()) await once(server, 'exit');
                log.end();
            },
        };
    } catch (error) {
        stop();
        throw error;
    }
}

// http.server prints "Serving HTTP on 127.0.0.1 port N ..." once it has bound its socket.
function announcedPort(server) {
    return new Promise((resolve, reject) => {
        let seen = '';
        const timer = setTimeout(
            () => reject(new Error(`the static server named no port in ${startSeconds} s: ${seen}`)),
            startSeconds * 1000,
        );
        server.stdout.on('data', (chunk) => {
            seen += chunk;
            const found = seen.match(/port (\d+)/);
            if (found) {
                clearTimeout(timer);
                resolve(Number(found[1]));
            }
        });
        server.on('exit', (code) => {
            clearTimeout(timer);
            reject(new Error(`the static server ended with code ${code}: ${seen}`));
        });
    });
}

async function answering(url) {
    const deadline = Date.now() + startSeconds * 1000;
    for (;;) {
        try {
            const response = await fetch(url);
            await response.arrayBuffer();
            return;
        } catch (error) {
            if (Date.now() > deadline) throw new Error(`the static server at ${url} does not answer: ${error.message}`);
            await delay(20);
        }
    }
}
