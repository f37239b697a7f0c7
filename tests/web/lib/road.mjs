// A road is a script of the scripted host (host/script.h) that the browser plays too. The
// scripted host reads "#" to the line's end as a comment; lines that start "#>" are the browser's
// alone:
//   #> loud     the music is heard: zq49.audio.peak above 0 within the step timeout
//   #> quiet    silence: the peak falls to 0 within the step timeout and stays there a second
//   #> sleep MS let real time pass
import { readFileSync } from 'node:fs';

export function parseRoad(text) {
    const steps = [];
    text.split(/\r?\n/).forEach((raw, index) => {
        const directive = raw.match(/^\s*#>\s*(.*)$/);
        const body = directive ? directive[1] : raw.replace(/#.*/, '');
        const words = body.trim().split(/\s+/).filter(Boolean);
        if (words.length === 0) return;
        steps.push({ line: index + 1, browserOnly: Boolean(directive), words });
    });
    return steps;
}

export function loadRoad(path) {
    return parseRoad(readFileSync(path, 'utf8'));
}

export function stepText(step) {
    return `line ${step.line}: ${step.browserOnly ? '#> ' : ''}${step.words.join(' ')}`;
}
