#pragma once
// The window's drawable size in pixels, and the viewport that the forced aspect
// ratio leaves inside it (letterbox or pillarbox bars around it).
namespace zb {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const {
        return px >= x && px <= x + w && py >= y && py <= y + h;
    }
};

struct Screen {
    int width = 1360;
    int height = 768;
    int sleepTimeout = 0; // -1: never sleep
    // The focus highlight of key and switch play, in screen pixels, drawn
    // above everything while shown.
    bool focusShown = false;
    Rect focus = {};

    // Largest rectangle of `aspect` (width / height) centred in the screen.
    Rect Viewport(float aspect) const {
        float w = static_cast<float>(width), h = static_cast<float>(height);
        if (aspect <= 0) return {0, 0, w, h};
        if (w / h > aspect) {
            float vw = h * aspect;
            return {(w - vw) / 2, 0, vw, h};
        }
        float vh = w / aspect;
        return {0, (h - vh) / 2, w, vh};
    }
};

} // namespace zb
