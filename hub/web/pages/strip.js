// One strip: the full-screen board and the overlay's lower third draw the same parts.
"use strict";

(() => {
    const label = decodeURIComponent(location.pathname.split("/")[2] || "");
    const overlay = document.body.classList.contains("overlay");
    document.title = (overlay ? "Overlay, strip " : "Strip ") + label;

    function draw() {
        const s = Vek.strips[label];
        const status = document.getElementById("status");
        if (!s) {
            if (status) Vek.setText(status, "Strip " + label + ": waiting for the hub");
            return;
        }
        // Nothing on the overlay while the strip's machine is away.
        if (overlay) Vek.setClass(document.getElementById("third"), "hidden", !s.link);
        Vek.drawSide(document.getElementById("left"), s, "left");
        Vek.drawClock(document.getElementById("middle"), s);
        Vek.drawSide(document.getElementById("right"), s, "right");
        for (const name of document.querySelectorAll(".side .name")) {
            // A hidden name has no size yet: it is fitted once it shows.
            if (name.dataset.fitted === name.textContent || name.clientWidth === 0) continue;
            Vek.fit(name, 0.5);
            name.dataset.fitted = name.textContent;
        }
        if (overlay) return;
        Vek.setClass(document.body, "down", !s.link);
        Vek.setText(status, "Strip " + s.strip + (s.link ? "" : " \u00b7 link down \u00b7 last message " +
                                                   Vek.ageText(s)));
    }

    Vek.connect("/ws/" + encodeURIComponent(label), draw);
    setInterval(draw, 1000);
    window.addEventListener("resize", () => {
        for (const name of document.querySelectorAll(".side .name")) delete name.dataset.fitted;
        draw();
    });
})();
