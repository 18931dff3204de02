#include "platform/services/application.h"

namespace zb {

bool IsOpenableUrl(const std::string& url) {
    for (const char* scheme : {"https://", "http://", "market://"})
        if (url.rfind(scheme, 0) == 0) return url.size() > std::string(scheme).size();
    return false;
}

bool Application::OpenURL(const std::string& url) {
    opened_.push_back(url);
    const bool opened = IsOpenableUrl(url) && (!opener || opener(url));
    if (onOpen) onOpen(url, opened);
    return opened;
}

} // namespace zb
