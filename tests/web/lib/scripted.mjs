// The scripted host's half of a road: `zq49 script` in a folder that holds the issue.
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';

const issueFiles = ['ZQ#49.EXE', 'issue.json'];

// A folder with the program file and its issue.json, and nothing the reader wrote before.
export function freshRunFolder(issueDir, folder) {
    rmSync(folder, { recursive: true, force: true });
    mkdirSync(folder, { recursive: true });
    for (const name of issueFiles) copyFileSync(join(issueDir, name), join(folder, name));
}

// Runs ROAD in RUNFOLDER with the shots in OUTDIR; the reader must end with EXITCODE. Returns
// what the run said on standard error (a failed reader's reason), which is passed on too.
export function runScripted(tool, road, runFolder, outDir, exitCode = '0') {
    rmSync(outDir, { recursive: true, force: true });
    const run = spawnSync(tool, ['script', road, outDir], { cwd: runFolder, stdio: ['ignore', 'ignore', 'pipe'] });
    process.stderr.write(run.stderr);
    if (run.status !== 0) throw new Error(`zq49 script ${road} failed (${run.status ?? run.signal})`);
    const code = readFileSync(join(outDir, 'exit-code'), 'utf8').trim();
    if (code !== exitCode) throw new Error(`the scripted run of ${road} ended with code ${code}`);
    return run.stderr.toString('utf8');
}

// The files the reader wrote into a run folder.
export function writtenFiles(runFolder) {
    return readdirSync(runFolder).filter((name) => !issueFiles.includes(name)).sort();
}
