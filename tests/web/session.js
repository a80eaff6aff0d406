// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The calculator's page in Debian's Chromium, headless, driven with real key,
// mouse and touch events (see tests/web-session).
//
//   node session.js PAGE_DIR SCRATCH_DIR
//
// Serves PAGE_DIR on a loopback port of its own, with each file's .br or .gz
// copy where the browser takes it, as a static host would. Qt draws the
// windows on a canvas and tells the page nothing of its controls, so what the
// windows show is read through the program's read-only probe (Module's
// hopsumwProbe(), the controls' texts, states and places), and the pixels of
// screenshots are checked against the desktop's layout. Prints one line per
// check passed, and ends with status 1 at the first that fails.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');

const [pageDir, scratch] = process.argv.slice(2);
if (!pageDir || !scratch) {
    console.error('usage: node session.js PAGE_DIR SCRATCH_DIR');
    process.exit(2);
}

// ---------------------------------------------------------------- the server

const mimeTypes = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.ico': 'image/x-icon',
    '.ttf': 'font/ttf',
    '.txt': 'text/plain; charset=utf-8',
};
let bytesServed = 0;
let requests = [];

const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    let file = path.join(pageDir, decodeURIComponent(url.pathname));
    if (!file.startsWith(path.resolve(pageDir)))
        file = path.join(pageDir, 'missing');
    if (url.pathname.endsWith('/'))
        file = path.join(file, 'index.html');
    if (!fs.existsSync(file) || !fs.statSync(file).isFile()) {
        response.writeHead(404);
        response.end();
        requests.push({ path: url.pathname, status: 404, bytes: 0 });
        return;
    }
    const accepted = String(request.headers['accept-encoding'] || '');
    const headers = {
        'Content-Type': mimeTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
    };
    let body = file;
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
        if (accepted.includes(encoding) && fs.existsSync(file + suffix)) {
            body = file + suffix;
            headers['Content-Encoding'] = encoding;
            headers['Vary'] = 'Accept-Encoding';
            break;
        }
    }
    const data = fs.readFileSync(body);
    headers['Content-Length'] = data.length;
    response.writeHead(200, headers);
    response.end(data);
    const byWorker = /\/sw\.js$/.test(String(request.headers.referer || ''));
    if (!byWorker)
        bytesServed += data.length;
    requests.push({ path: url.pathname, status: 200, bytes: data.length, encoding: headers['Content-Encoding'] || '',
                    byWorker });
});

// ---------------------------------------------------------------- checks

function ok(what) {
    console.log(`web-session: ok ${what}`);
}
class CheckFailed extends Error {}
function check(condition, what, detail) {
    if (!condition)
        throw new CheckFailed(`${what}${detail === undefined ? '' : `: ${typeof detail === 'string' ? detail : JSON.stringify(detail)}`}`);
}
function equal(actual, expected, what) {
    check(JSON.stringify(actual) === JSON.stringify(expected), what,
          `got ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The desktop's layout at 96 DPI, as the window tests have it: place and
// size within the parent.
const mainLayout = {
    DataGroupBox: ['IBU_Calculator', 24, 0, 281, 193, 'Data Set to Calculate'],
    QuantityLabel: ['DataGroupBox', 29, 24, 169, 16, 'Quantity of hops (ounces):'],
    AlphaLabel: ['DataGroupBox', 104, 56, 94, 16, 'Alpha acid (%):'],
    TimeLabel: ['DataGroupBox', 48, 88, 155, 16, 'Time in kettle (minutes):'],
    GravityLabel: ['DataGroupBox', 24, 120, 178, 16, 'Gravity of wort (e.g., 1.050):'],
    VolumeLabel: ['DataGroupBox', 56, 152, 148, 16, 'Final volume (gallons):'],
    EditQuantity: ['DataGroupBox', 208, 24, 57, 25, ''],
    EditAlpha: ['DataGroupBox', 208, 56, 57, 25, ''],
    EditTime: ['DataGroupBox', 208, 88, 57, 25, ''],
    EditGravity: ['DataGroupBox', 208, 120, 57, 25, ''],
    EditVolume: ['DataGroupBox', 208, 152, 57, 25, ''],
    MeasurementBox: ['IBU_Calculator', 24, 200, 177, 65, 'Measurement'],
    USButton: ['MeasurementBox', 16, 16, 113, 17, 'U.S.'],
    MetricButton: ['MeasurementBox', 16, 40, 113, 17, 'Metric'],
    IBUsThisAddition: ['IBU_Calculator', 256, 208, 120, 16, 'IBUs this addition:'],
    IBUsTotal: ['IBU_Calculator', 304, 240, 72, 16, 'Total IBUs:'],
    ThisAdditionIBU: ['IBU_Calculator', 384, 200, 49, 25, ''],
    CumulativeIBU: ['IBU_Calculator', 384, 232, 49, 25, ''],
    ButtonBox: ['IBU_Calculator', 24, 272, 401, 49, ''],
    CalculateButton: ['ButtonBox', 16, 16, 65, 25, 'Calculate'],
    ContinueButton: ['ButtonBox', 94, 16, 65, 25, 'Continue'],
    ResetButton: ['ButtonBox', 172, 16, 65, 25, 'Reset'],
    AboutButton: ['ButtonBox', 250, 16, 65, 25, 'About'],
    ExitButton: ['ButtonBox', 328, 16, 57, 25, 'Exit'],
};
const aboutLayout = {
    Panel1: ['AboutBox', 8, 8, 281, 161],
    ProgramIcon: ['Panel1', 8, 8, 65, 57],
    Name: ['Panel1', 88, 16, 83, 13],
    Version: ['Panel1', 88, 40, 48, 13],
    Copyright: ['Panel1', 8, 80, 114, 13],
    Comments: ['Panel1', 8, 112, 252, 39],
    OKButton: ['AboutBox', 111, 178, 77, 27],
};

async function probe(page) {
    const text = await page.evaluate(() => {
        const instance = window.module;
        return instance && instance.hopsumwProbe ? instance.hopsumwProbe() : null;
    });
    return text === null ? null : JSON.parse(text);
}

async function waitFor(page, what, predicate, ms = 5000) {
    const end = Date.now() + ms;
    let state;
    for (;;) {
        state = await probe(page);
        if (state && predicate(state))
            return state;
        if (Date.now() > end)
            break;
        await sleep(25);
    }
    check(false, `${what} (waited ${ms} ms)`, state ? summary(state) : 'no probe');
}

function summary(state) {
    const c = state.controls;
    const texts = {};
    for (const name of Object.keys(c))
        if (c[name].text !== undefined && /^Edit|IBU$|Button$/.test(name))
            texts[name] = c[name].text + (c[name].enabled ? '' : ' (disabled)');
    return { focus: state.focus, modal: state.modal, active: state.active, tip: state.toolTip,
             windows: state.windows.map((w) => `${w.name || w.class} "${w.title}" ${w.text || ''}`), texts };
}

// The middle of a control on the page, in CSS pixels.
function centre(state, name) {
    const g = state.controls[name].global;
    return [g.x + g.w / 2, g.y + g.h / 2];
}

async function click(page, state, name) {
    const [x, y] = centre(state, name);
    await page.mouse.click(x, y);
}

const fields = ['EditQuantity', 'EditAlpha', 'EditTime', 'EditGravity', 'EditVolume'];

// Types a brew into the five fields: clicks each, deletes what it holds and
// types the value.
async function typeBrew(page, values) {
    const state = await probe(page);
    for (let i = 0; i < values.length; ++i) {
        await click(page, state, fields[i]);
        await page.keyboard.press('End');
        for (let n = 0; n < 5; ++n)
            await page.keyboard.press('Backspace');
        await page.keyboard.type(values[i]);
    }
    return probe(page);
}

function texts(state, names) {
    return names.map((name) => state.controls[name].text);
}

// ---------------------------------------------------------------- pixels

// The screenshot as raw RGB, through ImageMagick.
function pixels(png) {
    const size = execFileSync('identify', ['-format', '%w %h', png]).toString().split(' ').map(Number);
    const data = execFileSync('convert', [png, '-alpha', 'off', '-depth', '8', 'rgb:-'], { maxBuffer: 1 << 28 });
    return { width: size[0], height: size[1], at: (x, y) => {
        const i = 3 * (y * size[0] + x);
        return [data[i], data[i + 1], data[i + 2]];
    } };
}
const dark = ([r, g, b]) => r + g + b < 3 * 96;
const white = ([r, g, b]) => r > 245 && g > 245 && b > 245;

// Checks a screenshot of the main window against the desktop's layout, at
// the device pixel ratio it was taken at: each edit box is white inside and
// framed at its place, each button is framed at its place, and the ink of
// every caption lies inside the box the layout gives it.
// Controls that cover lies over (a box) are left out.
function checkLayoutPixels(png, state, ratio, cover) {
    const image = pixels(png);
    const px = (v) => Math.round(v * ratio);
    const problems = [];
    const origin = (name) => state.controls[name].global;
    const covered = (g) => cover && g.x < cover.x + cover.w && cover.x < g.x + g.w
        && g.y < cover.y + cover.h && cover.y < g.y + g.h;
    for (const [name, [, , , w, h, caption]] of Object.entries(mainLayout)) {
        const g = origin(name);
        if (covered({ x: g.x - 8, y: g.y, w: g.w + 8, h: g.h }))
            continue;
        const kind = state.controls[name].class;
        if (kind === 'QLineEdit') {
            // White inside, the frame's darker line at its left edge.
            const inside = image.at(px(g.x + w / 2), px(g.y + h / 2));
            if (!white(inside))
                problems.push(`${name}: not white inside at its place (${inside})`);
            const edge = image.at(px(g.x), px(g.y + h / 2));
            if (white(edge))
                problems.push(`${name}: no frame at its left edge`);
            continue;
        }
        if (kind === 'QPushButton') {
            // The caption's ink, dark or greyed, lies within the button, centred:
            // pixels that stand out from the button's face at the row's start.
            let left = Infinity, right = -1;
            for (let y = px(g.y + 4); y < px(g.y + h - 4); ++y) {
                const face = image.at(px(g.x + 4), y);
                for (let x = px(g.x + 4); x < px(g.x + w - 4); ++x) {
                    const p = image.at(x, y);
                    if (Math.abs(p[0] - face[0]) + Math.abs(p[1] - face[1]) + Math.abs(p[2] - face[2]) > 60) {
                        left = Math.min(left, x);
                        right = Math.max(right, x);
                    }
                }
            }
            if (right < 0)
                problems.push(`${name}: no caption drawn`);
            else if (Math.abs((left + right) / 2 - px(g.x + w / 2)) > px(4))
                problems.push(`${name}: caption off centre (${left}..${right})`);
            continue;
        }
        if (kind === 'QLabel' && caption) {
            // Ink from the label's left edge on, and none past its box.
            const box = { x: g.x, y: g.y, w: mainLayout[name][3] };
            let left = Infinity, right = -1;
            const stop = name.startsWith('IBUs') ? origin('ThisAdditionIBU').x : origin('EditQuantity').x;
            for (let y = px(box.y); y < px(box.y + h); ++y)
                for (let x = px(box.x - 8); x < px(stop); ++x)
                    if (dark(image.at(x, y))) { left = Math.min(left, x); right = Math.max(right, x); }
            if (right < 0)
                problems.push(`${name}: no caption drawn`);
            else if (left < px(box.x) - 1 || right >= px(box.x + box.w))
                problems.push(`${name}: ink from ${left} to ${right}, box ${px(box.x)} to ${px(box.x + box.w) - 1}`);
        }
    }
    return problems;
}

// ---------------------------------------------------------------- the run

const chromiumArgs = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync',
];
if (process.getuid && process.getuid() === 0)
    chromiumArgs.push('--no-sandbox');

function executable() {
    for (const dir of (process.env.PATH || '').split(':')) {
        const candidate = path.join(dir, 'chromium');
        if (fs.existsSync(candidate))
            return candidate;
    }
    throw new Error('chromium is not on PATH');
}

// Counts the first GL draw of the page, the first frame the program draws.
function firstFrameProbe() {
    window.hopsumwFirstDraw = null;
    const wrap = (proto) => {
        if (!proto)
            return;
        for (const name of ['drawArrays', 'drawElements']) {
            const original = proto[name];
            proto[name] = function (...args) {
                if (window.hopsumwFirstDraw === null)
                    window.hopsumwFirstDraw = performance.now();
                return original.apply(this, args);
            };
        }
    };
    wrap(window.WebGLRenderingContext && WebGLRenderingContext.prototype);
    wrap(window.WebGL2RenderingContext && WebGL2RenderingContext.prototype);
}

async function open(context, base, consoleLines) {
    const page = await context.newPage();
    page.on('console', (message) => consoleLines.push(`${message.type()}: ${message.text()}`));
    page.on('pageerror', (error) => consoleLines.push(`pageerror: ${error.message}`));
    await page.addInitScript(firstFrameProbe);
    await page.goto(base, { waitUntil: 'load' });
    await waitFor(page, 'the main window shown', (s) => s.windows.some((w) => w.name === 'IBU_Calculator'), 30000);
    await page.waitForFunction(() => window.hopsumwFirstDraw !== null, null, { timeout: 10000 });
    return page;
}

const runs = [];
async function step(name, body) {
    runs.push(name);
    await body();
}

async function main() {
    fs.mkdirSync(scratch, { recursive: true });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const base = `http://localhost:${server.address().port}/`;
    const browser = await chromium.launch({ executablePath: executable(), args: chromiumArgs, headless: true });
    try {
        await desktopSession(browser, base, consoleLines);
        await offlineSession(browser, base, consoleLines);
        await phoneSession(browser, base, consoleLines);
    } finally {
        await browser.close();
        server.close();
    }
}

// What the pages wrote on their consoles, shown when a check fails.
const consoleLines = [];
function showConsole() {
    console.log('--- the pages\' console');
    for (const line of consoleLines)
        console.log(line);
}

async function desktopSession(browser, base, consoleLines) {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 });
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base });
    bytesServed = 0;
    requests = [];
    const started = Date.now();
    const page = await open(context, base, consoleLines);
    const firstDraw = await page.evaluate(() => window.hopsumwFirstDraw);
    const fetched = bytesServed;
    const pageRequests = requests.filter((r) => !r.byWorker);
    const workerBytes = requests.filter((r) => r.byWorker).reduce((sum, r) => sum + r.bytes, 0);
    console.log(`web-session: first frame drawn ${Math.round(firstDraw)} ms after navigation began `
                + `(${Date.now() - started} ms until the window was read); the page fetched ${fetched} bytes in `
                + `${pageRequests.length} requests: ${pageRequests.map((r) => `${r.path} ${r.bytes}${r.encoding ? ` ${r.encoding}` : ''}`).join(', ')}; `
                + `its service worker ${workerBytes} bytes more, so far, for the offline copy`);

    let state = await probe(page);

    await step('idle', async () => {
        // With nothing to do, the program leaves the browser idle: an event
        // it cannot deliver would have its event loop run without end.
        const cdp = await page.context().newCDPSession(page);
        await cdp.send('Performance.enable');
        const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
            .find((m) => m.name === 'TaskDuration').value;
        await sleep(500);
        const before = await busy();
        await sleep(2000);
        const share = ((await busy()) - before) / 2;
        check(share < 0.2, 'the page idle when nothing happens', `busy ${Math.round(share * 100)} % of the time`);
        await cdp.detach();
        ok(`idle: busy ${Math.round(share * 100)} % of 2 s with nothing to do`);
    });

    await step('start', async () => {
        // As on the desktop: the program's file name (hopsumw.js), the first
        // letter as it is and the rest in lower case.
        equal(state.application, 'hopsumw', 'the application title');
        equal(await page.title(), 'HOPSUMW IBU Calculator', 'the page title');
        const main = state.windows.find((w) => w.name === 'IBU_Calculator');
        equal(main.title, 'HOPSUMW IBU Calculator', 'the caption');
        equal([main.frame.x, main.frame.y, main.frame.w, main.frame.h], [0, 0, 520, 375],
              'the window frame at the top left, at its designed outer size');
        const canvas = await page.evaluate(() => {
            const r = document.querySelector('canvas').getBoundingClientRect();
            return [r.left, r.top, r.width, r.height];
        });
        check(canvas[0] === 0 && canvas[1] === 0 && canvas[2] >= 520 && canvas[3] >= 375,
              'the canvas, the program\'s screen, at the page\'s top left and large enough for the window', canvas);
        equal(state.focus, 'EditQuantity', 'the focus at start');
        equal(state.controls.USButton.checked, true, 'U.S. checked');
        equal(fields.concat(['ThisAdditionIBU', 'CumulativeIBU']).map((n) => state.controls[n].text),
              ['', '', '', '', '', '', ''], 'empty fields and results');
        equal(['CalculateButton', 'ContinueButton', 'ResetButton'].map((n) => state.controls[n].enabled),
              [true, false, true], 'Calculate and Reset enabled, Continue disabled');
        ok('start: title, caption, place, focus, button states');
    });

    await step('layout', async () => {
        for (const [name, [parent, x, y, w, h, caption]] of Object.entries(mainLayout)) {
            const control = state.controls[name];
            check(control, `control ${name}`);
            equal(control.parent, parent, `${name}'s parent`);
            equal(control.text, caption, `${name}'s text`);
            const g = control.geometry;
            if (control.class === 'QLabel') {
                equal([g.x, g.y, g.h], [x, y, h], `${name}'s place`);
                check(control.needed.w <= w, `${name}'s caption fits its ${w} px box`, control.needed);
            } else {
                equal([g.x, g.y, g.w, g.h], [x, y, w, h], `${name}'s place and size`);
                if (caption)
                    check(control.needed.w <= w, `${name}'s caption fits`, control.needed);
            }
            check(control.family === 'Liberation Sans', `${name} in Liberation Sans`, control.family);
        }
        ok('layout: every control at its place, every caption fits, in Liberation Sans');
    });

    await step('keys at once', async () => {
        // No click first: the page gave the canvas the keyboard.
        await page.keyboard.type('a,b-1x');
        state = await probe(page);
        equal(state.controls.EditQuantity.text, '1', 'the key filter keeps the digit of a,b-1x');
        await page.keyboard.press('Backspace');
        await page.keyboard.type('2.5e+');
        await page.keyboard.press('Enter');
        await page.keyboard.press('Escape');
        await page.keyboard.press('Control+Z');
        await page.keyboard.press('Control+A');
        await page.keyboard.type(' 9');
        state = await probe(page);
        equal(state.controls.EditQuantity.text, '2.59', 'letters, signs, Enter, Escape, Ctrl+Z, Ctrl+A and space discarded');
        await page.keyboard.type('123');
        state = await probe(page);
        equal(state.controls.EditQuantity.text, '2.591', 'a sixth character refused');
        ok('keys: typed without a click; the key filter; the five-character limit');
    });

    await step('tab order', async () => {
        // From the quantity field round the window and back.
        const order = [];
        for (let i = 0; i < 10; ++i) {
            await page.keyboard.press('Tab');
            order.push((await probe(page)).focus);
        }
        equal(order, ['EditAlpha', 'EditTime', 'EditGravity', 'EditVolume', 'USButton', 'CalculateButton',
                      'ResetButton', 'AboutButton', 'ExitButton', 'EditQuantity'], 'Tab order');
        await page.keyboard.press('Shift+Tab');
        equal((await probe(page)).focus, 'ExitButton', 'Shift+Tab walks back');
        await page.keyboard.press('ArrowLeft');
        equal((await probe(page)).focus, 'AboutButton', 'an arrow key moves among the buttons');
        await page.keyboard.press('ArrowRight');
        await page.keyboard.press('ArrowRight');
        equal((await probe(page)).focus, 'CalculateButton', 'the arrows go round the button box, past the disabled Continue');
        ok('focus: Tab, Shift+Tab and the arrow keys');
    });

    await step('brew', async () => {
        state = await probe(page);
        await click(page, state, 'ResetButton');
        state = await typeBrew(page, ['1', '5', '60', '1.050', '5']);
        equal(texts(state, fields), ['1', '5', '60', '1.050', '5'], 'the typed brew');
        await click(page, state, 'CalculateButton');
        state = await waitFor(page, 'the first result', (s) => s.controls.ThisAdditionIBU.text !== '');
        equal(texts(state, ['ThisAdditionIBU', 'CumulativeIBU']), ['17.0', '17.0'], '1 oz, 5 %, 60 min, 1.050, 5 gal');
        equal(texts(state, fields), ['', '', '', '', '5'], 'four fields cleared, the volume kept');
        equal(['CalculateButton', 'ContinueButton', 'ResetButton'].map((n) => state.controls[n].enabled),
              [false, true, true], 'after Calculate');
        equal(state.focus, '', 'no control has the focus after Calculate');
        await click(page, state, 'ContinueButton');
        state = await probe(page);
        equal(state.focus, 'EditQuantity', 'Continue puts the focus in the quantity field');
        equal(texts(state, ['ThisAdditionIBU', 'CumulativeIBU']), ['', '17.0'], 'Continue clears this addition only');
        await page.keyboard.type('1');
        for (const value of ['5', '15', '1.050']) {
            await page.keyboard.press('Tab');
            await page.keyboard.type(value);
        }
        state = await probe(page);
        await click(page, state, 'CalculateButton');
        state = await waitFor(page, 'the second result', (s) => s.controls.ThisAdditionIBU.text !== '');
        equal(texts(state, ['ThisAdditionIBU', 'CumulativeIBU']), ['8.4', '25.4'], 'the 15-minute addition');
        await click(page, state, 'ResetButton');
        state = await probe(page);
        equal(fields.concat(['ThisAdditionIBU', 'CumulativeIBU']).map((n) => state.controls[n].text),
              ['', '', '', '', '', '', ''], 'Reset clears every box');
        equal(['CalculateButton', 'ContinueButton', 'ResetButton'].map((n) => state.controls[n].enabled),
              [true, false, false], 'after Reset');
        equal(state.focus, 'EditQuantity', 'Reset puts the focus in the quantity field');
        ok('brew: 17.0 / 17.0, Continue, 8.4 / 25.4, Reset');
    });

    await step('metric', async () => {
        state = await probe(page);
        await click(page, state, 'MetricButton');
        state = await probe(page);
        equal(texts(state, ['QuantityLabel', 'VolumeLabel']), ['Quantity of hops (grams)', 'Final volume (liters)'],
              'the metric captions');
        state = await typeBrew(page, ['28', '5', '60', '1.050', '19']);
        await click(page, state, 'CalculateButton');
        state = await waitFor(page, 'the metric result', (s) => s.controls.ThisAdditionIBU.text !== '');
        equal(texts(state, ['ThisAdditionIBU', 'CumulativeIBU']), ['17.0', '17.0'], '28 g, 19 L');
        await click(page, state, 'USButton');
        state = await probe(page);
        equal(texts(state, ['QuantityLabel', 'VolumeLabel']), ['Quantity of hops (ounces)', 'Final volume (gallons)'],
              'the U.S. captions, without the colon');
        await click(page, state, 'ResetButton');
        ok('units: metric 28 g, 19 L gives 17.0; the captions of both');
    });

    await step('tooltip', async () => {
        state = await probe(page);
        const [x, y] = centre(state, 'CalculateButton');
        await page.mouse.move(x - 10, y);
        await page.mouse.move(x, y);
        const moved = Date.now();
        await sleep(600);
        state = await probe(page);
        const early = state.toolTip;
        const shown = await waitFor(page, 'the tooltip', (s) => s.toolTip !== '', 3000);
        const after = Date.now() - moved;
        equal(early, '', 'no tooltip before 800 ms');
        equal(shown.toolTip, 'Calculate IBUs contributed by current data', 'the tooltip');
        check(after >= 800, 'the tooltip waits 800 ms', after);
        const tip = shown.windows.find((w) => w.class === 'QTipLabel');
        const button = shown.controls.CalculateButton.global;
        check(tip && Math.abs(tip.frame.y - (button.y + button.h)) <= 1, 'the tip just below the button',
              tip && tip.frame);
        await page.keyboard.press('Shift');
        await waitFor(page, 'a key hides the tip', (s) => s.toolTip === '', 2000);
        await page.mouse.move(900, 700);
        ok(`tooltip: shown after ${after} ms, just below the button, hidden by a key`);
    });

    await step('screenshots', async () => {
        state = await probe(page);
        await click(page, state, 'EditQuantity');
        await page.keyboard.type('1');
        await page.mouse.move(900, 700);
        await sleep(200);
        state = await probe(page);
        const shot = path.join(scratch, 'window-dpr1.png');
        await page.screenshot({ path: shot, clip: { x: 0, y: 0, width: 520, height: 375 } });
        const problems = checkLayoutPixels(shot, state, 1);
        check(problems.length === 0, 'the window at DPR 1 against the layout', problems.join('; '));
        await page.keyboard.press('Backspace');
        ok('screenshot at DPR 1: edit boxes, buttons and captions at their places');
    });

    await step('about', async () => {
        state = await probe(page);
        await click(page, state, 'AboutButton');
        state = await waitFor(page, 'the About box', (s) => s.modal === 'AboutBox' && s.active === 'AboutBox');
        const box = state.windows.find((w) => w.name === 'AboutBox');
        equal(box.title, 'About', 'the About caption');
        equal([box.geometry.w, box.geometry.h], [298, 213], 'the About client area');
        const screenWidth = await page.evaluate(() => document.querySelector('canvas').getBoundingClientRect().width);
        check(Math.abs(box.frame.x + box.frame.w / 2 - screenWidth / 2) <= 1, 'the About box centred', box.frame);
        for (const [name, [parent, x, y, w, h]] of Object.entries(aboutLayout)) {
            const c = state.controls[name];
            equal([c.parent, c.geometry.x, c.geometry.y, c.geometry.w, c.geometry.h], [parent, x, y, w, h],
                  `${name}'s place`);
            if (c.class === 'QLabel' && c.text)
                check(c.needed.w <= w && c.needed.h <= h, `${name}'s text fits`, c.needed);
        }
        equal(state.focus, 'OKButton', 'OK has the focus');
        // The main window takes no input meanwhile.
        await click(page, state, 'EditAlpha');
        await page.keyboard.press('Escape');
        await page.keyboard.press('Tab');
        state = await probe(page);
        equal([state.modal, state.focus], ['AboutBox', 'OKButton'], 'Escape, Tab and a click on the main window leave the box open');
        // Dragged by its title bar.
        const grabX = box.frame.x + 60, grabY = box.frame.y + 8;
        await page.mouse.move(grabX, grabY);
        await page.mouse.down();
        await page.mouse.move(grabX - 40, grabY + 30, { steps: 5 });
        await page.mouse.up();
        state = await probe(page);
        const moved = state.windows.find((w) => w.name === 'AboutBox').frame;
        equal([moved.x, moved.y], [box.frame.x - 40, box.frame.y + 30], 'the box follows a drag');
        await page.keyboard.press('Enter');
        state = await waitFor(page, 'Enter closes the About box', (s) => !s.windows.some((w) => w.name === 'AboutBox'));
        state = await waitFor(page, 'after the box: the main window active, the focus in the quantity field',
                              (s) => s.active === 'IBU_Calculator' && s.focus === 'EditQuantity', 2000);
        await page.keyboard.type('7');
        state = await probe(page);
        equal(state.controls.EditQuantity.text, '7', 'the window goes on: typing reaches the field');
        await click(page, state, 'AboutButton');
        state = await waitFor(page, 'the About box again', (s) => s.modal === 'AboutBox' && s.active === 'AboutBox');
        const again = state.windows.find((w) => w.name === 'AboutBox').frame;
        equal([again.x, again.y], [moved.x, moved.y], 'the box comes back where it was left');
        await page.keyboard.press('Space');
        state = await waitFor(page, 'Space closes the About box',
                              (s) => s.modal === '' && s.active === 'IBU_Calculator');
        await click(page, state, 'ResetButton');
        ok('About: modal, Escape ignored, Enter and Space close, the place kept, the window goes on');
    });

    await step('gravity 1265', async () => {
        state = await typeBrew(page, ['1', '5', '60', '1265', '5']);
        const buttonsBefore = ['CalculateButton', 'ContinueButton', 'ResetButton'].map((n) => state.controls[n].enabled);
        await click(page, state, 'CalculateButton');
        state = await waitFor(page, 'the error box', (s) => s.modal === 'ErrorBox' && s.active === 'ErrorBox');
        const box = state.windows.find((w) => w.name === 'ErrorBox');
        equal([box.title, box.text], ['hopsumw', 'Invalid floating point operation.'], 'the error box');
        // The main window is drawn as before around the box.
        const shot = path.join(scratch, 'error-box.png');
        await page.mouse.move(900, 700);
        await sleep(200);
        await page.screenshot({ path: shot, clip: { x: 0, y: 0, width: 520, height: 375 } });
        const problems = checkLayoutPixels(shot, state, 1, box.frame);
        check(problems.length === 0, 'the main window around the error box', problems.join('; '));
        equal(texts(state, fields.concat(['ThisAdditionIBU', 'CumulativeIBU'])), ['1', '5', '60', '1265', '5', '', ''],
              'nothing changed');
        await page.keyboard.type('9');
        state = await probe(page);
        equal(state.controls.EditQuantity.text, '1', 'the main window takes no keys while the box is open');
        await page.keyboard.press('Enter');
        state = await waitFor(page, 'the error box closed', (s) => s.modal === '' && s.active === 'IBU_Calculator');
        equal(['CalculateButton', 'ContinueButton', 'ResetButton'].map((n) => state.controls[n].enabled),
              buttonsBefore, 'the buttons as before');
        await click(page, state, 'EditGravity');
        await page.keyboard.press('End');
        await page.keyboard.press('Backspace');
        await page.keyboard.press('Backspace');
        await page.keyboard.press('Backspace');
        await page.keyboard.press('Backspace');
        await page.keyboard.type('1.050');
        state = await probe(page);
        await click(page, state, 'CalculateButton');
        state = await waitFor(page, 'a result after the box', (s) => s.controls.ThisAdditionIBU.text !== '');
        equal(texts(state, ['ThisAdditionIBU', 'CumulativeIBU']), ['17.0', '17.0'], 'the window goes on after the box');
        await click(page, state, 'ResetButton');
        ok('gravity 1265: "Invalid floating point operation." in a box captioned hopsumw; the window goes on');
    });

    await step('paste', async () => {
        // Shift+Insert reads the browser's clipboard.
        await page.evaluate(() => navigator.clipboard.writeText('1e38xyz'));
        state = await probe(page);
        await click(page, state, 'EditQuantity');
        await page.keyboard.press('Shift+Insert');
        state = await waitFor(page, 'Shift+Insert pastes', (s) => s.controls.EditQuantity.text !== '');
        equal(state.controls.EditQuantity.text, '1e38x', 'Shift+Insert pastes unfiltered, cut to five characters');
        await page.keyboard.press('Backspace');
        state = await probe(page);
        equal(state.controls.EditQuantity.text, '1e38', 'backspace edits the pasted text');
        // The browser's own paste, as its Edit menu or its paste key gives it.
        await page.evaluate(() => navigator.clipboard.writeText('2e-3'));
        await click(page, state, 'EditAlpha');
        const cdp = await page.context().newCDPSession(page);
        await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', modifiers: 2, key: 'v', code: 'KeyV',
                                                   windowsVirtualKeyCode: 86, commands: ['paste'] });
        await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', modifiers: 2, key: 'v', code: 'KeyV',
                                                   windowsVirtualKeyCode: 86 });
        state = await waitFor(page, 'the browser paste', (s) => s.controls.EditAlpha.text !== '');
        equal(state.controls.EditAlpha.text, '2e-3', 'Ctrl+V, as the browser pastes');
        await click(page, state, 'EditAlpha');
        await page.keyboard.press('End');
        for (let i = 0; i < 4; ++i)
            await page.keyboard.press('Backspace');
        await page.keyboard.type('5');
        for (const value of ['60', '1.050', '5']) {
            await page.keyboard.press('Tab');
            await page.keyboard.type(value);
        }
        state = await probe(page);
        await click(page, state, 'CalculateButton');
        state = await waitFor(page, 'the overflow box', (s) => s.modal === 'ErrorBox' && s.active === 'ErrorBox');
        const box = state.windows.find((w) => w.name === 'ErrorBox');
        equal([box.title, box.text], ['hopsumw', 'Floating point overflow.'], 'the overflow box');
        await page.keyboard.press('Enter');
        state = await waitFor(page, 'the overflow box closed', (s) => s.modal === '');
        equal(texts(state, ['ThisAdditionIBU', 'CumulativeIBU']), ['', ''], 'no result');
        await click(page, state, 'ResetButton');
        ok('paste: Shift+Insert and the browser\'s paste, unfiltered and cut to five; 1e38 and its overflow box');
    });

    await page.close();

    // Device pixel ratio 2: crisp, the same layout in twice the pixels.
    await step('dpr 2', async () => {
        const hiDpi = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2 });
        const page2 = await open(hiDpi, base, consoleLines);
        let s = await probe(page2);
        await click(page2, s, 'EditQuantity');
        await page2.keyboard.type('1');
        await page2.mouse.move(900, 700);
        await sleep(200);
        s = await probe(page2);
        const main = s.windows.find((w) => w.name === 'IBU_Calculator');
        equal([main.frame.w, main.frame.h], [520, 375], 'the window at DPR 2, in CSS pixels');
        const shot = path.join(scratch, 'window-dpr2.png');
        await page2.screenshot({ path: shot, clip: { x: 0, y: 0, width: 520, height: 375 } });
        const image = pixels(shot);
        equal([image.width, image.height], [1040, 750], 'the screenshot in device pixels');
        const problems = checkLayoutPixels(shot, s, 2);
        check(problems.length === 0, 'the window at DPR 2 against the layout', problems.join('; '));
        // Crisp: the canvas holds a device pixel for every pixel shown.
        const canvas = await page2.evaluate(() => {
            const c = document.querySelector('canvas');
            return [c.width, c.getBoundingClientRect().width];
        });
        equal(canvas[0], canvas[1] * 2, 'the canvas drawn at twice its CSS size');
        await hiDpi.close();
        ok('DPR 2: the canvas at device pixels; edit boxes, buttons and captions at their places');
    });

    // The browser's zoom: at 150 % the page has two thirds of the CSS pixels,
    // each of one and a half device pixels; the window keeps its CSS size
    // and is drawn anew at the finer pixels.
    await step('zoom', async () => {
        const zoomed = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 });
        const page4 = await open(zoomed, base, consoleLines);
        const cdp = await zoomed.newCDPSession(page4);
        await cdp.send('Emulation.setDeviceMetricsOverride',
                       { width: 683, height: 512, deviceScaleFactor: 1.5, mobile: false });
        await page4.waitForFunction(() => {
            const c = document.querySelector('canvas');
            return devicePixelRatio === 1.5 && Math.abs(c.width - c.getBoundingClientRect().width * 1.5) <= 1;
        }, null, { timeout: 5000 });
        const s = await probe(page4);
        const frame = s.windows.find((w) => w.name === 'IBU_Calculator').frame;
        equal([frame.x, frame.y, frame.w, frame.h], [0, 0, 520, 375], 'the window at 150 %, in CSS pixels');
        await zoomed.close();
        ok('zoom 150 %: the window keeps its CSS size, the canvas drawn at 1.5 device pixels each');
    });

    // Exit, and the page it leaves.
    await step('exit', async () => {
        const exitContext = await browser.newContext({ viewport: { width: 1024, height: 768 } });
        const page3 = await open(exitContext, base, consoleLines);
        let s = await probe(page3);
        await click(page3, s, 'ExitButton');
        await page3.waitForFunction(() => /calculator has ended/i.test(document.body.innerText), null, { timeout: 5000 });
        const canvasShown = await page3.evaluate(() => {
            const c = document.querySelector('canvas');
            return !!c && c.getBoundingClientRect().width > 0 && getComputedStyle(c).display !== 'none'
                && getComputedStyle(c).visibility !== 'hidden';
        });
        equal(canvasShown, false, 'the last frame is gone');
        await page3.getByRole('button', { name: /start/i }).click();
        await waitFor(page3, 'started again', (x) => x.windows.some((w) => w.name === 'IBU_Calculator'), 30000);
        s = await probe(page3);
        equal(s.focus, 'EditQuantity', 'the new run has the focus in the quantity field');
        await exitContext.close();
        ok('Exit: the page says the calculator has ended, and starts it again');
    });
}

// Installed for use without a network: the manifest an installing browser
// reads, the service worker in control, then the page reloaded offline.
async function offlineSession(browser, base, consoleLines) {
    await step('offline', async () => {
        const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, serviceWorkers: 'allow' });
        const page = await open(context, base, consoleLines);
        const manifest = await page.evaluate(async () => {
            const link = document.querySelector('link[rel=manifest]');
            const response = await fetch(link.href);
            return { type: response.headers.get('content-type'), body: await response.json() };
        });
        check(manifest.body.name && manifest.body.start_url !== undefined && manifest.body.display
              && (manifest.body.icons || []).length > 0, 'a manifest an installing browser takes', manifest);
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 15000 });
        await context.setOffline(true);
        const before = requests.length;
        await page.reload({ waitUntil: 'load' });
        await waitFor(page, 'the main window offline', (x) => x.windows.some((w) => w.name === 'IBU_Calculator'), 30000);
        equal(requests.length, before, 'nothing reached the server while offline');
        const online = await page.evaluate(() => navigator.onLine);
        equal(online, false, 'the browser is offline');
        let state = await typeBrew(page, ['1', '5', '60', '1.050', '5']);
        await click(page, state, 'CalculateButton');
        state = await waitFor(page, 'a result offline', (x) => x.controls.ThisAdditionIBU.text !== '');
        equal(texts(state, ['ThisAdditionIBU', 'CumulativeIBU']), ['17.0', '17.0'], 'the brew computed offline');
        const family = state.controls.QuantityLabel.family;
        equal(family, 'Liberation Sans', 'the font from the offline copy');
        await context.close();
        ok('offline: manifest, service worker in control, reloaded without a network, 17.0 / 17.0');
    });
}

async function phoneSession(browser, base, consoleLines) {
    // The narrowest and the widest of the usual phones: the whole window shown.
    await step('narrow', async () => {
        const seen = [];
        for (const width of [360, 414]) {
            const narrow = await browser.newContext({
                viewport: { width, height: 800 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
            const page = await open(narrow, base, consoleLines);
            const s = await probe(page);
            const frame = s.windows.find((w) => w.name === 'IBU_Calculator').frame;
            const view = await page.evaluate(() => [visualViewport.width, visualViewport.scale, visualViewport.offsetLeft]);
            check(view[2] === 0 && frame.x >= 0 && frame.x + frame.w <= view[0] + 0.5,
                  `the whole window on a ${width} px screen`, { view, frame });
            seen.push(`${width} px at scale ${view[1].toFixed(3)}`);
            await narrow.close();
        }
        ok(`narrow screens: the whole window on ${seen.join(' and ')}`);
    });

    await step('phone', async () => {
        const phone = await browser.newContext({
            viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
            userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) '
                + 'Chrome/156.0.0.0 Mobile Safari/537.36',
        });
        const page = await open(phone, base, consoleLines);
        let s = await probe(page);
        const main = s.windows.find((w) => w.name === 'IBU_Calculator');
        const view = await page.evaluate(() => ({
            width: window.visualViewport.width, height: window.visualViewport.height,
            scale: window.visualViewport.scale, left: window.visualViewport.offsetLeft,
            zoomable: !/user-scalable\s*=\s*(0|no)|maximum-scale\s*=\s*1(\.0*)?\b/.test(
                (document.querySelector('meta[name=viewport]') || {}).content || ''),
        }));
        check(view.left === 0 && main.frame.x >= 0 && main.frame.x + main.frame.w <= view.width + 0.5
              && main.frame.y + main.frame.h <= view.height + 0.5, 'the whole window in the 390 px screen',
              { view, frame: main.frame });
        check(view.zoomable, 'the user may zoom');
        // Crisp: the canvas holds a device pixel for every one it covers.
        const backing = await page.evaluate(() => {
            const c = document.querySelector('canvas');
            return [c.width, c.getBoundingClientRect().width * devicePixelRatio * visualViewport.scale];
        });
        check(Math.abs(backing[0] - backing[1]) <= 2, 'the scaled canvas at the device\'s pixels', backing);
        const shot = path.join(scratch, 'phone.png');
        await page.screenshot({ path: shot });
        // A tap on a field focuses it; a tap on a button presses it.
        const tap = async (name) => {
            const [x, y] = centre(await probe(page), name);
            await page.touchscreen.tap(x, y);
        };
        await tap('EditAlpha');
        s = await probe(page);
        equal(s.focus, 'EditAlpha', 'a tap focuses the field');
        const keyboardInput = await page.evaluate(() => {
            const e = document.activeElement;
            return e ? `${e.tagName.toLowerCase()}${e.getAttribute('inputmode') ? ` inputmode=${e.getAttribute('inputmode')}` : ''}` : '';
        });
        // What brings up an on-screen keyboard: an editable element of the
        // page has the focus. Its text, as a keyboard types it, goes through
        // the field's key filter.
        equal(keyboardInput, 'input inputmode=decimal', 'the page\'s keyboard input focused for the field');
        await page.keyboard.insertText('a5-');
        s = await probe(page);
        equal(s.controls.EditAlpha.text, '5', 'text from the on-screen keyboard, through the key filter');
        // A key from a keyboard, on the input element, reaches the field as
        // on the canvas; an on-screen keyboard's backspace comes as an edit.
        await page.keyboard.type('2');
        s = await probe(page);
        equal(s.controls.EditAlpha.text, '52', 'a key typed while the page\'s input element has the focus');
        await page.evaluate(() => document.activeElement.dispatchEvent(
            new InputEvent('beforeinput', { inputType: 'deleteContentBackward', cancelable: true, bubbles: true })));
        await page.keyboard.press('Backspace');
        s = await probe(page);
        equal(s.controls.EditAlpha.text, '', 'the on-screen keyboard\'s backspace, and the key\'s');
        await tap('EditQuantity');
        await page.keyboard.type('1');
        await tap('EditAlpha');
        await page.keyboard.type('5');
        await tap('EditTime');
        await page.keyboard.type('60');
        await tap('EditGravity');
        await page.keyboard.type('1.050');
        await tap('EditVolume');
        await page.keyboard.type('5');
        s = await probe(page);
        equal(texts(s, fields), ['1', '5', '60', '1.050', '5'], 'the fields typed after taps');
        await tap('CalculateButton');
        s = await waitFor(page, 'a result after a tap', (x) => x.controls.ThisAdditionIBU.text !== '');
        equal(texts(s, ['ThisAdditionIBU', 'CumulativeIBU']), ['17.0', '17.0'], 'a tap presses Calculate');
        await phone.close();
        ok(`phone 390 x 844, touch: the whole window at scale ${view.scale.toFixed(3)}, taps focus and press`);
    });
}

main().then(() => {
    if (process.env.HOPSUMW_WEB_SHOW_CONSOLE)
        showConsole();
    console.log(`web-session: passed (${runs.join(', ')})`);
}, (error) => {
    showConsole();
    console.error(`web-session: ${error instanceof CheckFailed ? 'failed' : 'error'}: ${error.message}`);
    if (!(error instanceof CheckFailed))
        console.error(error.stack);
    process.exit(1);
});
