// The overview: every strip as a tile, in strip order.
"use strict";

(() => {
    const tiles = document.getElementById("tiles");
    const byLabel = {};

    function order(a, b) {
        return a.number - b.number || a.strip.localeCompare(b.strip);
    }

    function tileFor(s) {
        let tile = byLabel[s.strip];
        if (tile) return tile;
        tile = Vek.el("a", "tile");
        tile.href = "/strip/" + encodeURIComponent(s.strip);
        const head = Vek.el("div", "tile-head");
        head.appendChild(Vek.el("span", "label"));
        head.appendChild(Vek.el("span", "link"));
        head.appendChild(Vek.el("span", "age"));
        tile.appendChild(head);
        tile.appendChild(Vek.el("div", "row-left"));
        tile.appendChild(Vek.el("div", "row-clock"));
        tile.appendChild(Vek.el("div", "row-right"));
        byLabel[s.strip] = tile;
        return tile;
    }

    function draw(s) {
        const tile = tileFor(s);
        tile.dataset.strip = s.strip;
        Vek.setText(tile.querySelector(".label"), "Strip " + s.strip);
        const link = tile.querySelector(".link");
        Vek.setText(link, s.link ? "link up" : "link down");
        Vek.setClass(link, "up", s.link);
        Vek.setClass(tile, "down", !s.link);
        Vek.setText(tile.querySelector(".age"), Vek.ageText(s));
        Vek.drawSide(tile.querySelector(".row-left"), s, "left");
        Vek.drawClock(tile.querySelector(".row-clock"), s);
        Vek.drawSide(tile.querySelector(".row-right"), s, "right");
    }

    function place() {
        const all = Object.values(Vek.strips).sort(order);
        all.forEach((s, i) => {
            const tile = byLabel[s.strip];
            if (tiles.children[i] !== tile) tiles.insertBefore(tile, tiles.children[i] || null);
        });
        document.getElementById("empty").hidden = all.length > 0;
    }

    // What the hub says of itself, such as a broker client waiting before it connects again.
    function showNotices(notices) {
        const list = document.getElementById("notices");
        while (list.children.length > notices.length) list.lastChild.remove();
        notices.forEach((text, i) => {
            const item = list.children[i] || list.appendChild(Vek.el("li"));
            Vek.setText(item, text);
        });
        list.hidden = notices.length === 0;
    }

    Vek.connect("/ws", (changed) => {
        const feed = document.getElementById("feed");
        Vek.setText(feed, window.vekTest.connected ? "live" : "hub not reachable");
        Vek.setClass(feed, "up", window.vekTest.connected);
        changed.forEach(draw);
        if (changed.length) place();
    }, showNotices);

    // The ages move on between messages.
    setInterval(() => {
        for (const s of Object.values(Vek.strips))
            Vek.setText(byLabel[s.strip].querySelector(".age"), Vek.ageText(s));
    }, 1000);
})();
