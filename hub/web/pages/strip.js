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
        Vek.drawSide(document.getElementById("left"), s, "left");
        Vek.drawClock(document.getElementById("middle"), s);
        Vek.drawSide(document.getElementById("right"), s, "right");
        if (overlay) {
            // Nothing to show while the strip's machine is away.
            Vek.setClass(document.getElementById("third"), "hidden", !s.link);
            return;
        }
        Vek.setClass(document.body, "down", !s.link);
        Vek.setText(status, "Strip " + s.strip + (s.link ? "" : " \u00b7 link down \u00b7 last message " +
                                                   Vek.ageText(s)));
    }

    Vek.connect("/ws/" + encodeURIComponent(label), draw);
    setInterval(draw, 1000);
})();
