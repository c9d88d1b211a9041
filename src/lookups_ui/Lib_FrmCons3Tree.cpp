#include "lookups_ui/Lib_FrmCons3Tree.h"

#include "lookups/FiltroConsulta.h"
#include "lookups/RepositorioConsultas.h"
#include "lookups_ui/ModeloArbolConsulta.h"
#include "runtime/ErroresOperador.h"
#include "utility_library/Operador.h"
#include "utility_library/Pasos.h"
#include "utility_library/QlTexto.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
Pasos pasosDe(const char* rutina) {
    return Pasos([rutina](const ErrorKX& e) {
        return ModGlobal::MuestraErrorOperador(e, Operador::ErrorConReintento,
                                               QString::fromLatin1(rutina));
    });
}
} // namespace

Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget* padre)
    : QDialog(padre), consultas_(std::make_unique<RepositorioConsultas>()) {
    setWindowTitle(QStringLiteral("Consulta..."));
    construye();
}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree() {
    // The tree goes with this object's members, before the dialog hides its
    // children: the view must not ask the model for it while it is hidden.
    TreeV_->setModel(nullptr);
}

void Lib_FrmCons3Tree::construye() {
    CmbSearch_ = new QLineEdit(this);
    CmbSearch_->setToolTip(QStringLiteral("F5 realiza una nueva búsqueda"));
    CmbSearch_->installEventFilter(this);
    TreeV_ = new QTreeView(this);
    modelo_ = new ModeloArbolConsulta(arbol_, this);
    TreeV_->setModel(modelo_);
    TreeV_->setHeaderHidden(true);
    TreeV_->setUniformRowHeights(true); // large trees lay out without measuring every row
    TreeV_->setRootIsDecorated(true);
    TreeV_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Enter on a row picks it, as Aceptar does.
    TreeV_->installEventFilter(this);
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdNueva = new QPushButton(QStringLiteral("&Nueva Búsqueda"), this);
    for (QPushButton* b : {CmdAceptar, CmdCancelar, CmdNueva}) {
        b->setAutoDefault(false);
    }
    auto* botones = new QHBoxLayout;
    botones->addWidget(CmdAceptar);
    botones->addStretch(1);
    botones->addWidget(CmdCancelar);
    botones->addStretch(1);
    botones->addWidget(CmdNueva);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(CmbSearch_);
    capa->addWidget(TreeV_, 1);
    capa->addLayout(botones);
    resize(520, 560);

    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(CmdNueva, &QPushButton::clicked, this,
            // Reads the tree again: nothing is written.
            [this] { Intenta([&] { arma(RepositorioConsultas::esDeFamilias(SQL)); }); });
    connect(TreeV_, &QTreeView::doubleClicked, this, [this] { CmdAceptar_Click(); });
    connect(CmbSearch_, &QLineEdit::textChanged, this,
            [this](const QString& t) { busquedaIncremental(t); });
}

QPushButton* Lib_FrmCons3Tree::boton(const QString& texto) const {
    for (QPushButton* b : {CmdAceptar, CmdCancelar, CmdNueva}) {
        if (b->text() == texto) {
            return b;
        }
    }
    return nullptr;
}

void Lib_FrmCons3Tree::Load() {
    pasosDe("FORM_LOAD")
        .pasos({
            [&] { Valores = QStringList(); },
            [&] {
                arbol_.limpia();
                modelo_->fijaMarcas(CheckBoxes);
                modelo_->recarga();
            },
            [&] { arma(RepositorioConsultas::esDeFamilias(SQL)); },
            // Opens on the caller's code, as typing it in the search box would.
            [&] {
                if (!ValorInicial.trimmed().isEmpty()) {
                    busquedaIncremental(ValorInicial.trimmed());
                }
            },
        });
}

void Lib_FrmCons3Tree::inicioArbol() {
    arbol_.limpia();
}

void Lib_FrmCons3Tree::arma(bool familias) {
    if (familias) {
        ArmarTreeVFamilias();
    } else {
        ArmarTreeVAutomatico();
    }
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias() {
    SQL = RepositorioConsultas::sentenciaFamilias();
    ArmarTreeVAutomatico();
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico() {
    const bool familias = SQL == RepositorioConsultas::sentenciaFamilias();
    Pasos pasos = pasosDe("ArmarTreeVAutomatico");
    QVector<ArbolConsulta::Fila> filas;
    modelo_->fijaMarcas(CheckBoxes);
    modelo_->fijaTextoRaiz(familias ? QStringLiteral("Familias") : QString());
    pasos.pasos({
        [&] { inicioArbol(); },
        [&] { consultas_->abre(SQL); },
        [&] { filas = consultas_->filasArbol(familias); },
        // The rows are read by now: closing loses nothing.
        [&] { Intenta([&] { consultas_->cierra(); }); },
    });
    consultas_->suelta();
    auto falla = [](int numero, const QString& descripcion) {
        return ModGlobal::MuestraErrorOperador(ErrorKX{numero, descripcion, QString()}, 18,
                                               QStringLiteral("ArmarTreeVAutomatico"));
    };
    if (familias) {
        arbol_.armaFamilias(filas, falla);
    } else {
        arbol_.armaAutomatico(std::move(filas), falla);
    }
    modelo_->recarga();
    TreeV_->expand(modelo_->indiceDeNodo(0));
    // The first node is current from the start, as in the list.
    if (modelo_->rowCount() > 0 && !TreeV_->currentIndex().isValid()) {
        TreeV_->setCurrentIndex(modelo_->index(0, 0));
    }
}

int Lib_FrmCons3Tree::nodoSeleccionado() const {
    return modelo_->nodoDe(TreeV_->currentIndex());
}

void Lib_FrmCons3Tree::busquedaIncremental(const QString& texto) {
    // Moves the selection only: nothing is written.
    Intenta([&] {
        const int n = arbol_.busca(texto);
        if (n >= 0) {
            const QModelIndex i = modelo_->indiceDeNodo(n);
            TreeV_->setCurrentIndex(i);
            TreeV_->scrollTo(i);
        }
    });
}

void Lib_FrmCons3Tree::nuevaBusqueda() {
    const FiltroConsulta::Resultado r = FiltroConsulta::Arbol(SQL, CmbSearch_->text());
    SQLOrden_ = r.orden;
    SQL = r.sql;
    {
        const QSignalBlocker b(CmbSearch_);
        CmbSearch_->clear();
    }
    SQLBase_ = SQL;
    Load();
}

bool Lib_FrmCons3Tree::eventFilter(QObject* o, QEvent* e) {
    if (o == TreeV_ && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            CmdAceptar_Click();
            return true;
        }
    }
    if (o == CmbSearch_ && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_F5:
            nuevaBusqueda();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter takes the node the search put under the cursor.
            CmdAceptar_Click();
            return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
            TreeV_->setFocus();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Lib_FrmCons3Tree::CmdAceptar_Click() {
    const QString campo = CampoDevuelto.trimmed();
    auto es = [&](const char* n) {
        return campo.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
    };
    // The row of `tabla` whose `columna` is the code, giving CampoDevuelto's value.
    auto busca = [&](const QString& tabla, const QString& columna, const QString& codigo,
                     QString* valor) {
        return consultas_->valorDeCodigo(tabla, columna, codigo, CampoDevuelto, valor);
    };
    bool rechazada = false;
    pasosDe("HScroll1_Change")
        .pasos({
            [&] {
                if (CheckBoxes) {
                    if (!Valores) {
                        Valores = QStringList();
                    }
                    for (int n : arbol_.marcados()) {
                        const QString codigo = arbol_.codigo(n);
                        if (es("IDFAMILIA") || es("CODIGO")) {
                            Valores->append(codigo.trimmed());
                        } else if (es("IDPOSICION")) {
                            QString v;
                            if (busca(QStringLiteral("MA_POSICIONES"), QStringLiteral("IDPOSICION"),
                                      codigo, &v)) {
                                Valores->append(v);
                            }
                        }
                    }
                    return;
                }
                const int n = nodoSeleccionado();
                if (n < 0) {
                    throw FalloKX(91,
                                  QStringLiteral("Object variable or With block variable not set"));
                }
                const QString codigo = arbol_.codigo(n);
                QString v;
                if (es("IDFAMILIA") && rechazaFamiliaConSubfamilias(n)) {
                    rechazada = true;
                    return;
                }
                if (es("IDFAMILIA")) {
                    ValorDevuelto = busca(QStringLiteral("@admin_V_TA_FAMILIAS"),
                                          QStringLiteral("IDFAMILIA"), codigo, &v)
                                        ? v
                                        : QString();
                } else if (es("IDPOSICION")) {
                    ValorDevuelto = busca(QStringLiteral("MA_POSICIONES"),
                                          QStringLiteral("IDPOSICION"), codigo, &v)
                                        ? v
                                        : QString();
                } else if (es("CODIGO")) {
                    ValorDevuelto =
                        busca(QStringLiteral("TA_CCOSTO"), QStringLiteral("CODIGO"), codigo, &v) ||
                                busca(QStringLiteral("MA_CUENTAS"), QStringLiteral("CODIGO"),
                                      codigo, &v)
                            ? v
                            : QString();
                }
            },
            [&] {
                if (!rechazada) {
                    accept();
                }
            },
        });
}

bool Lib_FrmCons3Tree::rechazaFamiliaConSubfamilias(int nodo) {
    // A family that groups others holds no articles of its own: as a bound
    // of a range it would load nothing. The operator is told which to pick.
    const ArbolConsulta::Nodo& n = arbol_.nodo(nodo);
    if (nodo == 0 || n.hijos.isEmpty()) {
        return false;
    }
    constexpr int kNombradas = 10;
    QStringList nombres;
    for (int i = 0; i < n.hijos.size() && i < kNombradas; ++i) {
        nombres << arbol_.texto(n.hijos[i]);
    }
    QString lista = nombres.join(QStringLiteral(", "));
    if (n.hijos.size() > kNombradas) {
        const qsizetype mas = n.hijos.size() - kNombradas;
        lista += mas == 1 ? QStringLiteral(" y 1 más") : QStringLiteral(" y %1 más").arg(mas);
    }
    operador().MsgBox(
        QStringLiteral("La familia %1 agrupa %2: %3.\r\nSus artículos están en ellas: elija "
                       "una, o ponga la primera en Desde y la última en Hasta.")
            .arg(arbol_.texto(nodo),
                 n.hijos.size() == 1 ? QStringLiteral("una subfamilia")
                                     : QStringLiteral("%1 subfamilias").arg(n.hijos.size()),
                 lista),
        Operador::SoloAceptar | Operador::IconoInformacion, QStringLiteral("Aviso al operador..."));
    TreeV_->setFocus();
    return true;
}

void Lib_FrmCons3Tree::CmdCancelar_Click() {
    ValorDevuelto = QString();
    CmpsDevueltos.reset();
    Valores.reset();
    QDialog::reject();
}

void Lib_FrmCons3Tree::reject() {
    CmdCancelar_Click();
}

void Lib_FrmCons3Tree::Unload() {
    try {
        arbol_.limpia();
        modelo_->recarga();
    } catch (const FalloKX& e) {
        operador().MsgBox(e.error().descripcion, Operador::SoloAceptar | Operador::IconoCritico,
                          QStringLiteral("Aviso al Operador"));
    }
}
