#pragma once

#include <QString>
#include <memory>

namespace rt {

class Object;

// A 1-based collection in the runtime's order.
class Collection {
public:
    Collection() = default;
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;
    virtual ~Collection() = default;

    virtual int count() const = 0;
    // Fails with kErrSubscript outside 1..count().
    virtual std::unique_ptr<Object> item(int position) const = 0;
    // The position of the first item whose text `member` equals `value` exactly; 0 when none.
    // Fails as reading the items does. A collection may answer without reading every item.
    virtual int indexOf(const char* member, const QString& value) const;
};

}  // namespace rt
