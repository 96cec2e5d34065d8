/*
 * Records the last requested page and reports its outcome through a callback one step later.
 * loadURL and loadHTMLString both end in finishNextStep, which raises the loading flag and
 * schedules the notice under a single key. reload re-enters these two methods, and so does a link
 * tapped on a URL page, so such a URL faces the should-start function and the URL check again.
 */
#include "engine/WebView.h"

#include <cctype>
#include <new>

namespace engine {

namespace {
const char* const kNoticeKey = "WebView.notice";

// The prefix must be in lower case, since only the characters of s are folded.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

WebView* WebView::create() {
    auto* view = new (std::nothrow) WebView();
    if (view && view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool WebView::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool WebView::isLoadableUrl(const std::string& url) {
    std::size_t hostStart;
    if (startsWithNoCase(url, "https://"))
        hostStart = 8;
    else if (startsWithNoCase(url, "http://"))
        hostStart = 7;
    else
        return false;
    for (char ch : url)
        if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7F) return false;
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    return (hostEnd == std::string::npos ? url.size() : hostEnd) > hostStart;
}

void WebView::finishNextStep(bool failed, const std::string& url) {
    loading_ = true;
    // A newer load replaces a pending notice (same key).
    scheduleOnce(
        [this, failed, url](float) {
            // Cleared before the handler runs, so a load started inside the handler keeps its own
            // loading flag.
            loading_ = false;
            // A copy, so the handler may replace the stored function while it runs.
            const LoadNotice fn = failed ? didFail_ : didFinish_;
            if (fn) fn(this, url);
        },
        0.f, kNoticeKey);
}

void WebView::loadURL(const std::string& url) {
    if (shouldStart_) {
        // The function may drop the last outside reference to the view, which is still used below.
        RefPtr<WebView> keep(this);
        const ShouldStart fn = shouldStart_;
        if (!fn(this, url)) return;
    }
    if (!isLoadableUrl(url)) {
        // last_ is untouched on failure, so reload repeats the earlier page.
        finishNextStep(true, url);
        return;
    }
    last_ = WebViewLoad();
    last_.kind = WebViewLoad::Kind::Url;
    last_.url = url;
    last_.javaScriptEnabled = true;
    finishNextStep(false, url);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    last_ = WebViewLoad();
    last_.kind = WebViewLoad::Kind::Html;
    last_.html = html;
    last_.baseUrl = baseURL;
    finishNextStep(false, baseURL);
}

void WebView::reload() {
    switch (last_.kind) {
        case WebViewLoad::Kind::None: return;
        case WebViewLoad::Kind::Url: {
            const std::string url = last_.url;  // loadURL rewrites last_
            loadURL(url);
            return;
        }
        case WebViewLoad::Kind::Html: {
            // A copy, because loadHTMLString resets last_ before it reads its arguments.
            const WebViewLoad again = last_;
            loadHTMLString(again.html, again.baseUrl);
            return;
        }
    }
}

void WebView::stopLoading() {
    unschedule(kNoticeKey);
    loading_ = false;
}

void WebView::simulateLinkTap(const std::string& url) {
    switch (last_.kind) {
        case WebViewLoad::Kind::None: return;
        case WebViewLoad::Kind::Html:
            if (linkActivated_) {
                RefPtr<WebView> keep(this);
                const auto fn = linkActivated_;
                fn(url);
            }
            return;
        case WebViewLoad::Kind::Url: loadURL(url); return;
    }
}

void WebView::dumpProperties(std::string& out, const DumpOptions& options) const {
    Node::dumpProperties(out, options);
    switch (last_.kind) {
        case WebViewLoad::Kind::None: break;
        case WebViewLoad::Kind::Url: out += " url=\"" + last_.url + "\""; break;
        case WebViewLoad::Kind::Html: out += " html bytes=" + std::to_string(last_.html.size()); break;
    }
}

}  // namespace engine
