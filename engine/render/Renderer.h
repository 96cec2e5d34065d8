#pragma once

#include "engine/Types.h"
#include "engine/render/RenderImage.h"

namespace engine {

class Node;

// Draws a node tree with Cairo the way the engine shows it: world transforms (y up, picture rows
// top-down), children with z < 0 before the node and the rest after it, invisible subtrees skipped,
// displayed colour and opacity, clipping nodes' stencils. Main thread only.
class Renderer {
public:
    // `root` and its subtree, placed as in the world (its ancestors' transforms apply), on a
    // width x height picture cleared to `background`. Invalid when the size is not positive.
    static RenderImage render(const Node* root, int width, int height,
                              const Color4B& background = Color4B(0, 0, 0, 255));
    // The running scene at window size; invalid without a view or a running scene.
    static RenderImage renderRunningScene(const Color4B& background = Color4B(0, 0, 0, 255));
};

}  // namespace engine
