// The scripted host's half of a road: `zq49 script` in a folder that holds the issue.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';

const issueFiles = ['ZQ#49.EXE', 'issue.json'];

// A folder with the program file and its issue.json, and nothing the reader wrote before.
export function freshRunFolder(issueDir, folder) {
    rmSync(folder, { recursive: true, force: true });
    mkdirSync(folder, { recursive: true });
    for (const name of issueFiles) copyFileSync(join(issueDir, name), join(folder, name));
}

// Runs ROAD in RUNFOLDER with the shots in OUTDIR; the reader must end with code 0.
export function runScripted(tool, road, runFolder, outDir) {
    rmSync(outDir, { recursive: true, force: true });
    execFileSync(tool, ['script', road, outDir], { cwd: runFolder, stdio: ['ignore', 'ignore', 'inherit'] });
    const code = readFileSync(join(outDir, 'exit-code'), 'utf8').trim();
    if (code !== '0') throw new Error(`the scripted run of ${road} ended with code ${code}`);
}

// The files the reader wrote into a run folder.
export function writtenFiles(runFolder) {
    return readdirSync(runFolder).filter((name) => !issueFiles.includes(name)).sort();
}
