#pragma once

#include "engine/Node.h"

namespace engine {

// Clips its children's drawing to a stencil (kept for a renderer; touches are not clipped). The stencil
// follows this node's transform but is not a child; the clipping node retains it.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;
    const char* kindName() const override { return "ClippingNode"; }

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    void setInverted(bool on) { inverted_ = on; }
    bool isInverted() const { return inverted_; }
    void setAlphaThreshold(float t) { alphaThreshold_ = t; }
    float getAlphaThreshold() const { return alphaThreshold_; }

protected:
    ClippingNode() = default;
    void dumpProperties(std::string& out, const DumpOptions& options) const override;

private:
    Node* stencil_ = nullptr;
    bool inverted_ = false;
    float alphaThreshold_ = 1.f;
};

}  // namespace engine
