/*
 * Drops a frameless tool window with the list of search hits under the orbin's search box. The
 * constructor builds the list and runs Form_Load, which puts the window on top and places it in
 * twips against the orbin's geometry and monitors. Each entry carries an item id as its UserRole
 * data. A click reads that id, looks up the item's type and opens a task or a meeting editor,
 * where a task opener given through setTaskOpener takes the edit-task dialog's place.
 */
#include "orbin/frmSearch.h"

#include "core/ErrorReport.h"
#include "core/Globals.h"
#include "core/Items.h"
#include "core/OrbinWindow.h"
#include "dialogs/ItemOpeners.h"
#include "orbin/OrbinDuties.h"
#include "platform/NumberText.h"
#include "platform/ScreenPlace.h"
#include "platform/Twips.h"

#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Suffix shared by every error report of this form.
const QString Error = QStringLiteral(" Error");
} // namespace

frmSearch::frmSearch(QWidget* parent)
    : FormWidget(QStringLiteral("frmSearch"), parent, Qt::Tool | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Search"));
    resize(twips::toPixels(DesignWidth), twips::toPixels(DesignHeight));
    m_lstSearch = new QListWidget(this);
    m_lstSearch->setObjectName(QStringLiteral("lstSearch"));
    m_lstSearch->setFocusPolicy(Qt::NoFocus); // typing goes on in the orbin's search box
    m_lstSearch->setUniformItemSizes(true);
    m_lstSearch->setTextElideMode(Qt::ElideMiddle);
    m_lstSearch->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lstSearch->setMouseTracking(true);
    // A drop-down under the search box, in the orbin's blue.
    m_lstSearch->setStyleSheet(QStringLiteral(
        "QListWidget { border: 1px solid #5b7fa8; background: white; outline: none; padding: 1px; }"
        "QListWidget::item { padding: 3px 4px; border: none; color: #1d3f66; }"
        "QListWidget::item:hover { background: #e4eef9; }"
        "QListWidget::item:selected { background: #3d7ebf; color: white; }"));
    m_lstSearch->setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lstSearch);
    connect(m_lstSearch, &QListWidget::itemClicked, this, &frmSearch::lstSearch_Click);
    // Placed while being built; with no orbin window yet, only the top-most setting takes effect.
    Form_Load();
}

frmSearch* frmSearch::instance() {
    static QPointer<frmSearch> form;
    return sharedForm(form, orbinduties::companionOwner);
}

void frmSearch::Form_Load() {
    trapped(QStringLiteral(" - frmSearch.Form_Load: "), Error, [&] {
        setTopMost(true);
        if (!gOrbinWindow) return;
        if (FormPort* orbin = gOrbinWindow->form()) {
            // Under the search box, or above the orbin where its monitor has no room below.
            const Rect at = orbin->twipGeometry();
            const Rect own = twipGeometry();
            // For example, an orbin at left 1000 and top 500 twips anchors the list at 4800, 800;
            // nearbyint rounds fractional twips to whole ones.
            const Rect place = screenplace::belowOrAbove(at, std::nearbyint(at.left + OffsetLeft),
                                                         std::nearbyint(at.top + OffsetTop), own.width,
                                                         own.height, orbin->monitorsTwips());
            moveTwips(place.left, place.top, place.width, place.height);
        }
    });
}

void frmSearch::lstSearch_Click() {
    trapped(QStringLiteral(" - frmSearch.lstSearch_Click: "), Error, [&] {
        const QListWidgetItem* hit = m_lstSearch->currentItem();
        // With no current entry there is nothing to open.
        if (!hit) return;
        const Integer id = numtext::toInteger(hit->data(Qt::UserRole));
        // Ids below 1 name no item and are ignored.
        if (id < Integer(1)) return;
        // Compared in lower case, so "Task" and "TASK" both open the task editor; any type other
        // than task or meeting opens nothing.
        const QString type = gItems->Type_(id).toLower();
        if (type == QStringLiteral("task")) {
            // A copy: the opener may put another in its place while it runs.
            const std::function<void(Integer)> open = m_openTask ? m_openTask : openEditTask;
            open(id);
        } else if (type == QStringLiteral("meeting")) {
            openEditMeeting(id);
        }
    });
}
