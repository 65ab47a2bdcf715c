#pragma once
// The preview's two pictures, before and after: side by side, or one over
// the other with a split the user drags (before on its left, after on its
// right). Fitted into the widget, or at their own size, for a scroll area.
#include <QImage>
#include <QString>
#include <QWidget>

namespace pixalto {

class PicturePairView : public QWidget {
    Q_OBJECT
public:
    enum class Arrangement { SideBySide, Split };

    explicit PicturePairView(QWidget* parent = nullptr);

    // A picture, and its reduced copy for showing it fitted (may be the same).
    void setBefore(const QImage& full, const QImage& reduced);
    void setAfter(const QImage& full, const QImage& reduced);
    void setLabels(const QString& before, const QString& after);
    void setArrangement(Arrangement arrangement);
    Arrangement arrangement() const { return arrangement_; }
    // Fitted into the widget, or at the pictures' own size.
    void setFitted(bool fitted);
    bool fitted() const { return fitted_; }
    // Where the split is, from 0 (all after) to 1 (all before).
    double splitPosition() const { return split_; }
    void setSplitPosition(double position);

    // Both pictures at their own size, as laid out.
    QSize naturalSize() const;
    QSize sizeHint() const override;

    // Where the pictures are drawn in the widget: the before and after areas
    // (the same area when split).
    QRect beforeArea() const;
    QRect afterArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void drawPicture(class QPainter& painter, const QRect& area, const QImage& full, const QImage& reduced) const;
    void updateSize();

    QImage before_, beforeReduced_, after_, afterReduced_;
    QString beforeLabel_, afterLabel_;
    Arrangement arrangement_ = Arrangement::SideBySide;
    bool fitted_ = true;
    double split_ = 0.5;
};

}  // namespace pixalto
