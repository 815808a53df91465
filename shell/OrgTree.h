#pragma once
// A tree control of the order of battle's organisations (and, when asked,
// its units), optionally grouped by nation under flag pictures, with a map
// from entry to tree item for owners that look items up often.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/Oob.h"
#include "platform/core/Controls.h"
#include "platform/gfx/Surface.h"

class OrgTree : public TreeView {
public:
    OrgTree(const char* rootText, const OobNodeList* topLevel);
    ~OrgTree() override;

    // Cells of the given size: image 0 the first picture, 1..12 the twelve
    // level cells of the second, 13..48 the nations' flags ("<nation>/Flag.bmp",
    // the first picture again where a flag is missing or unreadable).
    void CreateOrgImageList(int cellWidth, int cellHeight, const char* firstBitmap, const char* secondBitmap,
                            Colour mask);
    void CreateOrgItemMap();
    void RebuildOrgTree();
    TreeItem FindOrgTreeItem(const OobNode* entry) const;
    const OobNode* GetSelectedOrganization() const;
    void RemoveOrgTreeItem(TreeItem item);

    bool GroupByNation = false;
    bool ListUnits = false;
    bool ListUnitsAndOrganizations = false;
    bool HiddenSides[2] = {false, false};

    static constexpr int kNationImageBase = 13;

protected:
    void OnControlCreated() override;
    void ResetState() override;
    virtual int OrgItemImage(const OobNode& entry) const;

private:
    void InsertOrgItem(const OobNode& entry, TreeItem parentItem);
    bool IsHidden(const OobNode& entry) const;
    static const OobNode* EntryOf(std::uintptr_t data) { return reinterpret_cast<const OobNode*>(data); }

    const char* rootText;
    const OobNodeList* topLevel;
    std::unique_ptr<ImageList> images;
    // The pictures the image list cuts its cells from.
    std::vector<std::unique_ptr<Surface>> pictures;
    std::unique_ptr<std::unordered_map<const OobNode*, TreeItem>> itemMap;
};
