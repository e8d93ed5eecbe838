// The graph view samples its scenes on a worker: a test reads the scene
// once the latest one asked for is on show.
#pragma once

#include <QTest>

#include "GraphView.h"

inline const GraphScene& ShownScene(const GraphView* view) {
    for (int i = 0; i < 6000 && !view->SceneReady(); ++i) QTest::qWait(10);
    EXPECT_TRUE(view->SceneReady()) << "no scene within a minute";
    return view->Scene();
}
