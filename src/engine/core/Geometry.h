#pragma once

// Small value types for positions and areas, all in pixels.

// A float vector: positions, sizes and offsets. Default-constructs to (0, 0).
struct Vec2 {
    float x;
    float y;

    constexpr Vec2() : x(0.0f), y(0.0f) {}
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    void Set(float x_, float y_) {
        x = x_;
        y = y_;
    }
    void Assign(const Vec2& other) { *this = other; }
    void Zero() { x = y = 0.0f; }

    Vec2& operator+=(const Vec2& other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& other) {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    // out = (-x, -y)
    void Negate(Vec2& out) const { out.Set(-x, -y); }
};

inline Vec2 operator+(const Vec2& a, const Vec2& b) { return Vec2(a.x + b.x, a.y + b.y); }
inline Vec2 operator-(const Vec2& a, const Vec2& b) { return Vec2(a.x - b.x, a.y - b.y); }
inline Vec2 operator*(const Vec2& v, float s) { return Vec2(v.x * s, v.y * s); }
inline Vec2 ScaleVec2(float s, const Vec2& v) { return Vec2(v.x * s, v.y * s); }

// An integer point: mouse positions and whole-pixel coordinates.
struct Point {
    int x;
    int y;

    constexpr Point() : x(0), y(0) {}
    constexpr Point(int x_, int y_) : x(x_), y(y_) {}

    void Set(int x_, int y_) {
        x = x_;
        y = y_;
    }
    void Assign(const Point& other) { *this = other; }
    void Zero() { x = y = 0; }
};

// A rectangle with inclusive edges: right and bottom belong to it, so an
// area of w x h pixels at (x, y) has right = x + w - 1. After Set the edges
// are ordered (left <= right, top <= bottom).
struct Rect {
    int left;
    int top;
    int right;
    int bottom;

    constexpr Rect() : left(0), top(0), right(0), bottom(0) {}
    Rect(int l, int t, int r, int b) : Rect() { Set(l, t, r, b); }

    // Orders the edges: left = min(l, r), right = max(l, r), and so for top/bottom.
    void Set(int l, int t, int r, int b) {
        left = l < r ? l : r;
        right = l < r ? r : l;
        top = t < b ? t : b;
        bottom = t < b ? b : t;
    }
    void SetNormalized(int l, int t, int r, int b) { Set(l, t, r, b); }
    // Set(x, y, x + w, y + h): the edges are x + w and y + h, so Width() is w + 1.
    void SetXYWH(int x, int y, int w, int h) { Set(x, y, x + w, y + h); }

    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    // True on the edges too.
    bool Contains(const Point& p) const { return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom; }
};
