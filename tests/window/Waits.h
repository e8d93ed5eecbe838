// What window tests wait for, a minute at most: the graph view's latest
// scene (sampled on a worker), and a window's keyboard focus (at once
// offscreen; on Wayland, when the compositor gives it).
#pragma once

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include "GraphView.h"

inline const GraphScene& ShownScene(const GraphView* view) {
    for (int i = 0; i < 6000 && !view->SceneReady(); ++i) QTest::qWait(10);
    EXPECT_TRUE(view->SceneReady()) << "no scene within a minute";
    return view->Scene();
}

inline bool WaitForFocus(const QWidget* window) {
    for (int i = 0; i < 6000 && QGuiApplication::focusWindow() != window->windowHandle(); ++i)
        QTest::qWait(10);
    return QGuiApplication::focusWindow() == window->windowHandle();
}
