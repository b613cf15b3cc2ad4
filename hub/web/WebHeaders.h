// The headers on every answer of the web view: where a page may load from and connect to, which
// sites may show it inside a page of theirs, and that nothing of it is kept or sniffed.
#pragma once

#include <QByteArray>
#include <utility>
#include <vector>

namespace vek {

using WebHeaderList = std::vector<std::pair<QByteArray, QByteArray>>;

// The sites that may frame the answer, as a Content-Security-Policy source list: "'none'" for
// none, "'self'" for the hub's own pages, "*" for any.
WebHeaderList SecurityHeaders(const QByteArray& frameAncestors);

}  // namespace vek
