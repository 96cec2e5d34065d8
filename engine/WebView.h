#pragma once

#include <functional>
#include <string>

#include "engine/Node.h"

namespace engine {

// What a web view was last asked to show.
struct WebViewLoad {
    enum class Kind { None, Url, Html };
    Kind kind = Kind::None;
    std::string url;      // Url loads
    std::string html;     // Html loads
    std::string baseUrl;  // Html loads
    bool javaScriptEnabled = false;
    bool fileAccessEnabled = false;
};

// A web page area. Headless: nothing is fetched or drawn; the view keeps what it was asked to show
// and reports the load finished in the next frame step. Only http and https URLs load. HTML strings
// load with scripts and file access off, and a link followed inside them is refused in place and
// handed to the link function (the game opens it in the browser).
class WebView : public Node {
public:
    using ShouldStart = std::function<bool(WebView*, const std::string& url)>;
    using LoadNotice = std::function<void(WebView*, const std::string& url)>;

    static WebView* create();
    bool init() override;
    const char* kindName() const override { return "WebView"; }

    // Asks the should-start function first; a refused URL loads nothing and reports nothing.
    // A URL that is not http or https with a host reports a failure in the next step.
    void loadURL(const std::string& url);
    void loadHTMLString(const std::string& html, const std::string& baseURL = "");
    void reload();
    // Drops the pending finish notice.
    void stopLoading();
    bool isLoading() const { return loading_; }

    void setOnShouldStartLoading(ShouldStart fn) { shouldStart_ = std::move(fn); }
    void setOnDidFinishLoading(LoadNotice fn) { didFinish_ = std::move(fn); }
    void setOnDidFailLoading(LoadNotice fn) { didFail_ = std::move(fn); }
    void setOnLinkActivated(std::function<void(const std::string& url)> fn) { linkActivated_ = std::move(fn); }

    const WebViewLoad& lastLoad() const { return last_; }
    // A tap on a link of the shown page, as the page would report it.
    void simulateLinkTap(const std::string& url);

    // http or https (any case) with a non-empty host and no blank or control character.
    static bool isLoadableUrl(const std::string& url);

protected:
    WebView() = default;
    void dumpProperties(std::string& out, const DumpOptions& options) const override;

private:
    void finishNextStep(bool failed, const std::string& url);

    WebViewLoad last_;
    bool loading_ = false;
    ShouldStart shouldStart_;
    LoadNotice didFinish_;
    LoadNotice didFail_;
    std::function<void(const std::string&)> linkActivated_;
};

}  // namespace engine
