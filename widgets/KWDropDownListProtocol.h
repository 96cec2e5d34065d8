#pragma once

#include <string>

class KWDropDownList;

// What the owner of a KWDropDownList hears; it removes the list itself.
class KWDropDownListProtocol {
public:
    virtual void onDropDownListCancel(KWDropDownList* list) = 0;
    virtual void onDropDownListSelect(KWDropDownList* list, const std::string& item) = 0;

protected:
    ~KWDropDownListProtocol() = default;
};
