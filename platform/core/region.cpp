// Update and clip regions as lists of disjoint rectangles. A region that
// would need more pieces than it holds becomes its bounding box: it then
// covers more than was asked, never less.
#include "core.h"

// Treats right and bottom edges as outside a rectangle, so equal left and right already mean
// empty. Subtraction is the base operation: CutOut splits a piece around a hole, and RegionAddRect
// uses that to find what is new before appending it. Count alone says which entries of Rects are
// live.
int RectIsEmpty(const RECT *r)
{
    return r->right <= r->left || r->bottom <= r->top;
}

// The result is built in a local, so out may be a or b. Rectangles that merely touch share
// nothing: spans 0 to 5 and 5 to 9 give left 5, right 5, stored as zeros.
int IntersectRectangles(RECT *out, const RECT *a, const RECT *b)
{
    RECT r;
    r.left = a->left > b->left ? a->left : b->left;
    r.top = a->top > b->top ? a->top : b->top;
    r.right = a->right < b->right ? a->right : b->right;
    r.bottom = a->bottom < b->bottom ? a->bottom : b->bottom;
    if (RectIsEmpty(&r))
        r.left = r.top = r.right = r.bottom = 0;
    *out = r;
    return !RectIsEmpty(&r);
}

void RegionEmpty(Region *r)
{
    r->Count = 0;
}

int RegionIsEmpty(const Region *r)
{
    return r->Count == 0;
}

void RegionSetRect(Region *r, const RECT *rect)
{
    r->Count = 0;
    if (!RectIsEmpty(rect))
        r->Rects[r->Count++] = *rect;
}

void RegionBox(const Region *r, RECT *box)
{
    RECT b = { 0, 0, 0, 0 };
    for (int i = 0; i < r->Count; i++) {
        const RECT *p = &r->Rects[i];
        // The first piece seeds the box; growing from zeros would stretch a lone 5,5,9,9 to
        // 0,0,9,9.
        if (i == 0) {
            b = *p;
            continue;
        }
        if (p->left < b.left)
            b.left = p->left;
        if (p->top < b.top)
            b.top = p->top;
        if (p->right > b.right)
            b.right = p->right;
        if (p->bottom > b.bottom)
            b.bottom = p->bottom;
    }
    *box = b;
}

// Appends a piece, widening to the bounding box of both when the list is full.
static void Append(Region *r, const RECT *piece)
{
    if (RectIsEmpty(piece))
        return;
    if (r->Count == CORE_REGION_MAX) {
        RECT box;
        RegionBox(r, &box);
        // Folding the old pieces into slot 0 frees slot 1 for the new one; the second RegionBox
        // spans both and one rectangle remains.
        r->Rects[0] = box;
        r->Rects[1] = *piece;
        r->Count = 2;
        RegionBox(r, &box);
        RegionSetRect(r, &box);
        return;
    }
    r->Rects[r->Count++] = *piece;
}

// Cuts hole out of piece into at most four rectangles appended to out.
static void CutOut(Region *out, const RECT *piece, const RECT *hole)
{
    RECT overlap;
    if (!IntersectRectangles(&overlap, piece, hole)) {
        Append(out, piece);
        return;
    }
    // The strips above and below take the full width, the sides only the overlap's height, so none
    // overlap. Piece 0,0,10,10 with hole 3,3,6,6 leaves 0,0,10,3, then 0,3,3,6 and 6,3,10,6, then
    // 0,6,10,10. A hole reaching an edge makes that strip empty, and Append drops it.
    RECT top = { piece->left, piece->top, piece->right, overlap.top };
    RECT bottom = { piece->left, overlap.bottom, piece->right, piece->bottom };
    RECT left = { piece->left, overlap.top, overlap.left, overlap.bottom };
    RECT right = { overlap.right, overlap.top, piece->right, overlap.bottom };
    Append(out, &top);
    Append(out, &left);
    Append(out, &right);
    Append(out, &bottom);
}

void RegionSubtractRect(Region *r, const RECT *rect)
{
    if (RectIsEmpty(rect))
        return;
    // One piece can become four, so writing into r directly would overwrite pieces not yet read.
    Region out;
    out.Count = 0;
    for (int i = 0; i < r->Count; i++)
        CutOut(&out, &r->Rects[i], rect);
    *r = out;
}

void RegionAddRect(Region *r, const RECT *rect)
{
    if (RectIsEmpty(rect))
        return;
    // Keep the pieces disjoint: add only what the region lacks.
    Region missing;
    RegionSetRect(&missing, rect);
    for (int i = 0; i < r->Count && missing.Count; i++)
        RegionSubtractRect(&missing, &r->Rects[i]);
    for (int i = 0; i < missing.Count; i++)
        Append(r, &missing.Rects[i]);
}

void RegionIntersectRect(Region *r, const RECT *rect)
{
    int n = 0;
    for (int i = 0; i < r->Count; i++) {
        RECT piece;
        // Compacting in place works because n never passes i.
        if (IntersectRectangles(&piece, &r->Rects[i], rect))
            r->Rects[n++] = piece;
    }
    r->Count = n;
}

void RegionOffset(Region *r, int dx, int dy)
{
    for (int i = 0; i < r->Count; i++) {
        r->Rects[i].left += dx;
        r->Rects[i].right += dx;
        r->Rects[i].top += dy;
        r->Rects[i].bottom += dy;
    }
}

void RegionSubtractRegion(Region *r, const Region *what)
{
    for (int i = 0; i < what->Count; i++)
        RegionSubtractRect(r, &what->Rects[i]);
}

void RegionIntersectRegion(Region *r, const Region *with)
{
    Region both;
    RegionEmpty(&both);
    for (int i = 0; i < with->Count; i++) {
        // Each rectangle of with must clip a fresh copy of r, since clipping discards the rest.
        Region piece = *r;
        RegionIntersectRect(&piece, &with->Rects[i]);
        for (int j = 0; j < piece.Count; j++)
            RegionAddRect(&both, &piece.Rects[j]);
    }
    *r = both;
}
