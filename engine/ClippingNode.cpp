/*
 * Builds a node around an optional stencil, which it keeps alive by its own reference, and writes
 * the clipping settings into dumps.
 */
#include "engine/ClippingNode.h"

#include <new>

namespace engine {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* c = new (std::nothrow) ClippingNode();
    if (c && c->init()) {
        c->setStencil(stencil);
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

ClippingNode::~ClippingNode() {
    if (stencil_) stencil_->release();
}

void ClippingNode::setStencil(Node* stencil) {
    // The new stencil is retained before the old one is released, so setting the same node again
    // cannot destroy it in between.
    if (stencil) stencil->retain();
    if (stencil_) stencil_->release();
    stencil_ = stencil;
}

void ClippingNode::dumpProperties(std::string& out, const DumpOptions&) const {
    out += " stencil=";
    out += stencil_ ? stencil_->kindName() : "none";
    if (inverted_) out += " inverted";
    out += " alphaThreshold=" + dumpNumber(alphaThreshold_);
}

}  // namespace engine
