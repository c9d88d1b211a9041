#include "reports_ui/DestinoVistaPrevia.h"

#include "reports/DestinoPdf.h"
#include "utility_library/ErrorKX.h"
#include "utility_library/Operador.h"
#include "utility_library/QlEquipo.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>

QLineEdit* DestinoVistaPrevia::CajaDePagina(QWidget* dialogo) {
    // The toolbar's one text box that is not the zoom's.
    const QToolBar* barra = dialogo ? dialogo->findChild<QToolBar*>() : nullptr;
    for (QLineEdit* caja : barra ? barra->findChildren<QLineEdit*>() : QList<QLineEdit*>()) {
        if (!qobject_cast<QComboBox*>(caja->parentWidget())) {
            return caja;
        }
    }
    return nullptr;
}

void DestinoVistaPrevia::imprime(const ReportePreparado& reporte) {
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(reporte.titulo());
    impresora.setPageLayout(reporte.definicion().disposicion());
    QPrintPreviewDialog dialogo(&impresora, padre_);
    dialogo.setWindowTitle(QStringLiteral("Vista previa - ") + reporte.titulo());
    // A failure while painting cannot cross Qt's signal: it is kept and
    // reported once the dialog closes.
    QString fallo;
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo, [&](QPrinter* p) {
        try {
            reporte.dibuja(*p);
        } catch (const FalloKX& e) {
            fallo = e.error().descripcion;
        }
    });
    auto* vista = dialogo.findChild<QPrintPreviewWidget*>();
    QToolBar* barra = dialogo.findChild<QToolBar*>();
    // The dialog's own actions, known by the text Qt gives them (in the
    // language of the translation installed, whichever it is).
    const auto propia = [barra](const char* texto) -> QAction* {
        const QString buscado = QCoreApplication::translate("QPrintPreviewDialog", texto);
        for (QAction* a : barra ? barra->actions() : QList<QAction*>()) {
            if (a->text() == buscado) {
                return a;
            }
        }
        return nullptr;
    };
    if (barra) {
        // Printing and saving first: a toolbar wider than the window hides
        // its last buttons, and these two must never be among them. Qt's
        // own print button would only repeat the first.
        if (QAction* suya = propia("Print")) {
            barra->removeAction(suya);
        }
        QAction* primera = barra->actions().value(0);
        auto* imprimir = new QAction(QStringLiteral("Imprimir"), barra);
        imprimir->setShortcut(QKeySequence::Print);
        imprimir->setToolTip(QStringLiteral("Imprimir (Ctrl+P)"));
        QObject::connect(imprimir, &QAction::triggered, &dialogo, [&] {
            QPrintDialog elige(&impresora, &dialogo);
            if (elige.exec() == QDialog::Accepted && vista) {
                vista->print();
            }
        });
        auto* pdf = new QAction(QStringLiteral("Guardar como PDF"), barra);
        pdf->setShortcut(QKeySequence::Save);
        pdf->setToolTip(QStringLiteral("Guardar como PDF (Ctrl+S)"));
        QObject::connect(pdf, &QAction::triggered, &dialogo, [&] {
            const QString archivo =
                operador().GuardarArchivo(QStringLiteral("Guardar como PDF"), QDir::homePath(),
                                          reporte.titulo() + QStringLiteral(".pdf"),
                                          QStringLiteral("Documentos PDF (*.pdf)"));
            if (archivo.isEmpty()) {
                return;
            }
            try {
                DestinoPdf::escribe(reporte, archivo);
            } catch (const FalloKX& e) {
                operador().MsgBox(e.error().descripcion,
                                  Operador::SoloAceptar | Operador::IconoCritico,
                                  QStringLiteral("Guardar como PDF"));
            }
        });
        barra->insertAction(primera, imprimir);
        barra->insertAction(primera, pdf);
        barra->insertSeparator(primera);
    }
    // Pages by keys, as a reader of documents expects, through the dialog's
    // own page buttons: its page box and buttons follow.
    if (vista) {
        const auto pagina = [&](QKeySequence tecla, QAction* boton,
                                std::function<int()> destino) {
            auto* a = new QAction(&dialogo);
            a->setShortcut(tecla);
            a->setShortcutContext(Qt::WindowShortcut);
            QObject::connect(a, &QAction::triggered, &dialogo, [vista, boton, destino] {
                const int n = std::clamp(destino(), 1, std::max(1, vista->pageCount()));
                if (boton && n != vista->currentPage()) {
                    boton->trigger();
                }
                vista->setCurrentPage(n);
                // Should Qt name its buttons otherwise, the page box follows all the same.
                if (QLineEdit* caja = CajaDePagina(vista->window())) {
                    caja->setText(QString::number(n));
                }
            });
            dialogo.addAction(a);
        };
        QAction* siguiente = propia("Next page");
        QAction* anterior = propia("Previous page");
        QAction* primera = propia("First page");
        QAction* ultima = propia("Last page");
        pagina(QKeySequence(Qt::Key_PageDown), siguiente,
               [vista] { return vista->currentPage() + 1; });
        pagina(QKeySequence(Qt::Key_PageUp), anterior,
               [vista] { return vista->currentPage() - 1; });
        pagina(QKeySequence(Qt::CTRL | Qt::Key_Home), primera, [] { return 1; });
        pagina(QKeySequence(Qt::CTRL | Qt::Key_End), ultima, [vista] { return vista->pageCount(); });
        pagina(QKeySequence(Qt::Key_Home), primera, [] { return 1; });
        pagina(QKeySequence(Qt::Key_End), ultima, [vista] { return vista->pageCount(); });
    }
    // Tab reaches the toolbar's buttons too, and shows where it is.
    if (barra) {
        for (QToolButton* b : barra->findChildren<QToolButton*>()) {
            b->setFocusPolicy(Qt::TabFocus);
        }
        barra->setStyleSheet(
            QStringLiteral("QToolButton:focus { border: 2px solid palette(highlight); }"));
    }
    // Readable at first sight: the page as wide as the view, in a window of
    // most of the screen, never narrower than its toolbar when the screen
    // has room for it.
    if (vista) {
        vista->fitToWidth();
    }
    if (const QScreen* pantalla = padre_ ? padre_->screen() : QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->availableGeometry();
        const int toolbar = barra ? barra->sizeHint().width() + 40 : 0;
        dialogo.resize(std::min(r.width() - 16, std::max(r.width() * 8 / 10, toolbar)),
                       r.height() * 9 / 10);
    }
    dialogo.exec();
    if (!fallo.isEmpty()) {
        throw FalloKX(20552, fallo, QStringLiteral("QlReport"));
    }
}
