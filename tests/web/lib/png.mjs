// PNG files as RGBA pixels, through ImageMagick (one of the project's packages).
import { execFileSync } from 'node:child_process';

export function readPng(file) {
    const [width, height] = execFileSync('identify', ['-format', '%w %h', file], { encoding: 'utf8' })
        .trim()
        .split(' ')
        .map(Number);
    const rgba = execFileSync('convert', [file, '-depth', '8', 'rgba:-'], { maxBuffer: 64 << 20 });
    if (rgba.length !== width * height * 4) throw new Error(`${file}: ${rgba.length} bytes of RGBA for ${width}×${height}`);
    return { width, height, rgba };
}

// A picture of where two PNGs of one size differ, for the person reading a failure.
export function writeDifference(expected, actual, out) {
    try {
        execFileSync('compare', [expected, actual, out], { stdio: 'ignore' });
    } catch {
        // compare exits 1 when the pictures differ, which is the case here
    }
}
