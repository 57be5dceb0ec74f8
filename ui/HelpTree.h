// The help page's topic tree with every caption readable at the tree's
// width: a caption wider than its room wraps onto a second line.
#pragma once

class QTreeView;

namespace plivona {

// Makes the tree's one column as wide as the tree and lets a long caption
// wrap at word boundaries instead of running past the tree's edge.
void WrapCaptions(QTreeView* tree);

} // namespace plivona
