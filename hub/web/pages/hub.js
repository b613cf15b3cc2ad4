// The hub's pages: one WebSocket to the hub, the state of every strip it sends, and helpers
// that draw a strip. Names from the strips are only ever set as text.
"use strict";

const Vek = (() => {
    const strips = {};      // by strip label, as the hub last sent them
    const receivedAt = {};  // performance.now() when each arrived
    // For browser tests: the current state per strip, frames and whether the feed is up.
    const test = { strips, frames: 0, connected: false };
    window.vekTest = test;

    // `onNotices`, when given, takes the hub's notices for its overview (a list of lines).
    function connect(path, onStrips, onNotices) {
        const scheme = location.protocol === "https:" ? "wss://" : "ws://";
        const socket = new WebSocket(scheme + location.host + path);
        socket.onopen = () => { test.connected = true; onStrips([]); };
        socket.onmessage = (event) => {
            const message = JSON.parse(event.data);
            const now = performance.now();
            for (const s of message.strips) {
                strips[s.strip] = s;
                receivedAt[s.strip] = now;
            }
            test.frames++;
            if (message.notices && onNotices) onNotices(message.notices);
            onStrips(message.strips);
        };
        socket.onclose = () => {
            test.connected = false;
            onStrips([]);
            setTimeout(() => connect(path, onStrips, onNotices), 1000);
        };
    }

    // The age of a strip's last message now, in ms (null: none yet).
    function ageMs(s) {
        if (s.ageMs === null || s.ageMs === undefined) return null;
        return s.ageMs + (performance.now() - receivedAt[s.strip]);
    }

    function ageText(s) {
        const age = ageMs(s);
        if (age === null) return "no message yet";
        const seconds = Math.floor(age / 1000);
        if (seconds < 60) return seconds + " s ago";
        const minutes = Math.floor(seconds / 60);
        if (minutes < 60) return minutes + " min ago";
        return Math.floor(minutes / 60) + " h ago";
    }

    // An element with classes and, optionally, text.
    function el(tag, classes, text) {
        const e = document.createElement(tag);
        if (classes) e.className = classes;
        if (text !== undefined) e.textContent = String(text);
        return e;
    }

    // Finds or makes the child of `parent` with class `cls`.
    function part(parent, tag, cls) {
        let e = parent.querySelector(":scope > ." + cls);
        if (!e) {
            e = el(tag, cls);
            parent.appendChild(e);
        }
        return e;
    }

    function setText(e, text) {
        const t = String(text);
        if (e.textContent !== t) e.textContent = t;
    }

    function setClass(e, cls, on) { e.classList.toggle(cls, !!on); }

    // Makes the text of `e` smaller until it fits its box, down to `least` of the size the style
    // gives it: a long name stays whole on a board or an overlay rather than losing its end.
    function fit(e, least) {
        e.style.fontSize = "";
        const full = parseFloat(getComputedStyle(e).fontSize);
        let size = full;
        const over = () => e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1;
        while (over() && size > full * least) {
            size -= full * 0.04;
            e.style.fontSize = size + "px";
        }
    }

    // Draws one side (`which` is "left" or "right") into `box`: lamp, name, country, card,
    // priority and score.
    function drawSide(box, s, which) {
        const side = s[which];
        box.classList.add("side", which);
        const lamp = part(box, "div", "lamp");
        setClass(lamp, "valid", side.lamps.valid);
        setClass(lamp, "off-target", side.lamps.offTarget);
        setClass(lamp, "blocking", side.lamps.blocking);
        setText(part(box, "div", "name"), side.name || (which === "left" ? "Left" : "Right"));
        const detail = [side.country, side.club].filter((t) => t).join(" \u00b7 ");
        setText(part(box, "div", "country"), detail);
        const marks = part(box, "div", "marks");
        const card = part(marks, "span", "card");
        card.dataset.card = side.card;
        setText(card, side.card === "none" ? "" : side.card === "red" ? "RED" : "YEL");
        const priority = part(marks, "span", "priority");
        setText(priority, side.priority ? "P" : "");
        setClass(priority, "on", side.priority);
        setText(part(box, "div", "score"), side.score);
    }

    // Draws the clock, period and state into `box`.
    function drawClock(box, s) {
        box.classList.add("clock-box");
        const clock = part(box, "div", "clock");
        setText(clock, s.rest ? s.rest : s.clock.text);
        setClass(clock, "running", s.clock.running);
        setClass(clock, "rest", !!s.rest);
        let info = s.rest ? "Break" : "Period " + s.clock.period + "/" + s.periods;
        if (s.teamRound > 0 && !s.rest) info = "Relay " + s.teamRound + " \u00b7 " + info;
        setText(part(box, "div", "period"), info);
        setText(part(box, "div", "weapon"), s.weapon);
    }

    return { connect, strips, ageText, el, part, setText, setClass, fit, drawSide, drawClock };
})();
