#pragma once

#include <QList>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>

namespace stadex {

// One text of a printed head: its top-left corner and the text.
struct HeadText {
    QPoint at;
    QString text;
};

// One drawing surface of a page's printed head, placed on the page.
struct HeadImage {
    QString name;       // objectName of the drawing ("Image1")
    QRect place;        // position and size on the page
    QList<QLine> lines;
    QList<HeadText> texts;
};

// The printed head of a report table on its entry page, with the places of
// the cells that stand in it. Empty images for a table without a drawn head.
struct PageHead {
    QList<HeadImage> images;
    QList<int> cellLefts;  // page x of each body column, left to right
    QList<int> cellTops;   // page y of each body row, top to bottom
    bool isEmpty() const { return images.isEmpty(); }
};


} // namespace stadex
