// The headers on every answer of the web view.
#include "hub/web/WebHeaders.h"

namespace vek {

WebHeaderList SecurityHeaders(const QByteArray& frameAncestors) {
    // Pages load their script and style from the hub only, and never run script from
    // anywhere else; the names they show are set as text.
    WebHeaderList headers = {
        {"Content-Security-Policy",
         "default-src 'self'; connect-src 'self' ws: wss:; img-src 'self' data:; "
         "base-uri 'none'; form-action 'none'; frame-ancestors " +
             frameAncestors},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
        {"Cross-Origin-Resource-Policy", "same-origin"},
        {"Cache-Control", "no-store"},
    };
    // For the browsers that know no frame-ancestors; it has no word for a list of sites.
    if (frameAncestors == "'none'") headers.emplace_back("X-Frame-Options", "DENY");
    if (frameAncestors == "'self'") headers.emplace_back("X-Frame-Options", "SAMEORIGIN");
    return headers;
}

}  // namespace vek
