#include "generator/GrillaLote.h"

#include "utility_library/ErrorKX.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {
// An index out of range, with the number the suite gives it.
[[noreturn]] void fueraDeRango(int fila, int col) {
    throw FalloKX(
        381,
        QStringLiteral("Subíndice fuera del intervalo (fila %1, columna %2)").arg(fila).arg(col),
        QStringLiteral("GrillaLote"));
}
} // namespace

GrillaLote::GrillaLote() = default;

namespace {
// Room for about 7,500 batch rows a block; a longer row gets a block of its own.
constexpr size_t kBloque = size_t(1) << 20;

bool esLatin1(const QString& t) {
    for (QChar c : t) {
        if (c.unicode() > 0xFF) {
            return false;
        }
    }
    return true;
}
} // namespace

void GrillaLote::ensanchaFines(quint32 maximo) {
    const int bytes = maximo > 0xFFFF ? 4 : maximo > 0xFF ? 2 : 1;
    if (bytes <= bytesFin_) {
        return;
    }
    const size_t n = bytesFin_ == 1 ? fines8_.size() : fines16_.size();
    std::vector<quint32> todos(n);
    for (size_t i = 0; i < n; ++i) {
        todos[i] = finEn(i);
    }
    fines8_ = {};
    fines16_ = {};
    fines32_ = {};
    bytesFin_ = bytes;
    if (bytes == 2) {
        fines16_.assign(todos.begin(), todos.end());
    } else {
        fines32_ = std::move(todos);
    }
}

void GrillaLote::fijaFin(size_t i, quint32 valor) {
    ensanchaFines(valor);
    switch (bytesFin_) {
    case 1:
        fines8_[i] = quint8(valor);
        break;
    case 2:
        fines16_[i] = quint16(valor);
        break;
    default:
        fines32_[i] = valor;
    }
}

void GrillaLote::redimensionaFines(size_t n) {
    switch (bytesFin_) {
    case 1:
        fines8_.resize(n, 0);
        break;
    case 2:
        fines16_.resize(n, 0);
        break;
    default:
        fines32_.resize(n, 0);
    }
}

void GrillaLote::reservaFines(size_t n) {
    switch (bytesFin_) {
    case 1:
        fines8_.reserve(n);
        break;
    case 2:
        fines16_.reserve(n);
        break;
    default:
        fines32_.reserve(n);
    }
}

void GrillaLote::verifica(int fila, int col) const {
    if (fila < 0 || fila >= Rows() || col < 0 || col >= cols_) {
        fueraDeRango(fila, col);
    }
}

char* GrillaLote::reservaBytes(size_t bytes, bool alineado, quint32& bloque, quint32& desde) {
    if (alineado) {
        usado_ += usado_ & 1;
    }
    if (bloques_.empty() || usado_ + bytes > tamanoUltimo_) {
        tamanoUltimo_ = std::max(kBloque, bytes);
        bloques_.push_back(std::make_unique<char[]>(tamanoUltimo_));
        usado_ = 0;
    }
    bloque = quint32(bloques_.size() - 1);
    desde = quint32(usado_);
    usado_ += bytes;
    return bloques_.back().get() + desde;
}

void GrillaLote::liberaTextos() {
    bloques_.clear();
    usado_ = 0;
    tamanoUltimo_ = 0;
    for (RefFila& r : filas_) {
        r = RefFila();
    }
}

std::vector<QString> GrillaLote::celdasDe(int fila) const {
    std::vector<QString> r(static_cast<size_t>(cols_));
    for (int c = 0; c < cols_; ++c) {
        r[size_t(c)] = Texto(fila, c);
    }
    return r;
}

void GrillaLote::guardaCeldas(int fila, const QString* celdas) {
    RefFila r;
    // A column's first text in a loaded row becomes its common text; a cell
    // that repeats it is not stored again (a batch repeats several fixed texts
    // in every row). The header row is kept as it is.
    const int conComun = fila == 0 ? 0 : std::min(cols_, kColumnasComunes);
    qsizetype total = 0;
    bool latin1 = true;
    for (int c = 0; c < cols_; ++c) {
        const QString& t = celdas[c];
        if (c < conComun && !t.isEmpty()) {
            QString& comun = comunes_[size_t(c)];
            if (comun.isEmpty()) {
                comun = t;
            }
            if (comun == t) {
                r.comunes |= quint32(1) << c;
                continue;
            }
        }
        total += t.size();
        latin1 = latin1 && esLatin1(t);
    }
    const size_t base = size_t(fila) * size_t(cols_);
    ensanchaFines(quint32(total));
    char* p = nullptr;
    if (total > 0) {
        quint32 bloque = 0, desde = 0;
        p = reservaBytes(size_t(total) * (latin1 ? 1 : 2), !latin1, bloque, desde);
        r.bloque = bloque;
        r.desde = desde;
        r.ancho = latin1 ? 0 : 1;
    }
    quint32 fin = 0;
    for (int c = 0; c < cols_; ++c) {
        if (!((r.comunes >> c) & 1)) {
            const QString& t = celdas[c];
            if (latin1) {
                for (QChar ch : t) {
                    *p++ = char(ch.unicode());
                }
            } else if (!t.isEmpty()) {
                std::memcpy(p, t.utf16(), size_t(t.size()) * 2);
                p += t.size() * 2;
            }
            fin += quint32(t.size());
        }
        fijaFin(base + size_t(c), fin);
    }
    filas_[size_t(fila)] = r;
}

void GrillaLote::FijaRows(int filas) {
    if (filas < 0) {
        fueraDeRango(filas, 0);
    }
    const int antes = Rows();
    if (filas > antes) {
        if (observador_) {
            observador_->antesDeAgregarFilas(antes, filas - 1);
        }
        filas_.resize(size_t(filas));
        redimensionaFines(size_t(filas) * size_t(cols_));
        if (observador_) {
            observador_->despuesDeAgregarFilas();
        }
    } else if (filas < antes) {
        if (observador_) {
            observador_->antesDeReiniciar();
        }
        marcadas_.removeIf([filas](const auto& m) { return m.key() >= filas; });
        // The rows kept are written into fresh blocks, so the room of the
        // rows dropped is given back.
        std::vector<std::vector<QString>> guardadas(static_cast<size_t>(filas));
        for (int f = 0; f < filas; ++f) {
            guardadas[size_t(f)] = celdasDe(f);
        }
        liberaTextos();
        filas_.resize(size_t(filas));
        filas_.shrink_to_fit();
        redimensionaFines(size_t(filas) * size_t(cols_));
        fines8_.shrink_to_fit();
        fines16_.shrink_to_fit();
        fines32_.shrink_to_fit();
        for (int f = 0; f < filas; ++f) {
            guardaCeldas(f, guardadas[size_t(f)].data());
        }
        if (observador_) {
            observador_->despuesDeReiniciar();
        }
    }
}

void GrillaLote::FijaCols(int columnas) {
    if (columnas < 0) {
        fueraDeRango(0, columnas);
    }
    if (columnas == cols_) {
        return;
    }
    if (observador_) {
        observador_->antesDeReiniciar();
    }
    // Every row is written again with the kept columns.
    std::vector<std::vector<QString>> filas(filas_.size());
    for (int f = 0; f < Rows(); ++f) {
        filas[size_t(f)] = celdasDe(f);
        filas[size_t(f)].resize(size_t(columnas));
    }
    liberaTextos();
    fines8_ = {};
    fines16_ = {};
    fines32_ = {};
    bytesFin_ = 1;
    cols_ = columnas;
    comunes_.assign(size_t(columnas), QString());
    redimensionaFines(size_t(Rows()) * size_t(columnas));
    for (int f = 0; f < Rows(); ++f) {
        guardaCeldas(f, filas[size_t(f)].data());
    }
    anchos_.resize(size_t(columnas), AnchoPorDefecto);
    if (observador_) {
        observador_->despuesDeReiniciar();
    }
}

QString GrillaLote::Texto(int fila, int col) const {
    return Celda(fila, col).toString();
}

QAnyStringView GrillaLote::Celda(int fila, int col) const {
    verifica(fila, col);
    const RefFila& r = filas_[size_t(fila)];
    if ((r.comunes >> col) & 1) {
        return comunes_[size_t(col)];
    }
    const quint32 i = inicio(fila, col);
    const qsizetype n = qsizetype(fin(fila, col) - i);
    if (n == 0) {
        return QAnyStringView();
    }
    const char* p = bloques_[r.bloque].get() + r.desde;
    if (r.ancho) {
        return QStringView(reinterpret_cast<const char16_t*>(p) + i, n);
    }
    return QLatin1StringView(p + i, n);
}

// A cell is a Latin-1 or a UTF-16 view, never UTF-8.
void GrillaLote::AgregaCelda(int fila, int col, QString& destino) const {
    Celda(fila, col).visit([&](auto vista) {
        using Vista = decltype(vista);
        if constexpr (std::is_same_v<Vista, QStringView> ||
                      std::is_same_v<Vista, QLatin1StringView>) {
            destino.append(vista);
        } else {
            destino.append(vista.toString());
        }
    });
}

bool GrillaLote::CeldaEnBlanco(int fila, int col) const {
    return Celda(fila, col).visit([&](auto vista) {
        using Vista = decltype(vista);
        if constexpr (std::is_same_v<Vista, QStringView> ||
                      std::is_same_v<Vista, QLatin1StringView>) {
            for (auto c : vista) {
                if (!QChar(c).isSpace()) {
                    return false;
                }
            }
            return true;
        } else {
            return vista.toString().trimmed().isEmpty();
        }
    });
}

void GrillaLote::FijaTexto(int fila, int col, const QString& texto) {
    verifica(fila, col);
    std::vector<QString> celdas = celdasDe(fila);
    celdas[size_t(col)] = texto;
    guardaCeldas(fila, celdas.data());
    if (observador_) {
        observador_->celdaCambiada(fila, col);
    }
}

void GrillaLote::FijaFila(int fila, const QString* celdas, int cantidad) {
    verifica(fila, 0);
    if (cantidad > cols_) {
        fueraDeRango(fila, cantidad - 1);
    }
    if (cantidad == cols_) {
        guardaCeldas(fila, celdas);
    } else {
        // Cells beyond `cantidad` keep their text.
        std::vector<QString> todas = celdasDe(fila);
        std::copy(celdas, celdas + cantidad, todas.begin());
        guardaCeldas(fila, todas.data());
    }
    if (observador_) {
        observador_->celdaCambiada(fila, -1);
    }
}

QStringList GrillaLote::Fila(int fila) const {
    QStringList r;
    r.reserve(cols_);
    for (int c = 0; c < cols_; ++c) {
        r << Texto(fila, c);
    }
    return r;
}

void GrillaLote::AgregaFila() {
    FijaRows(Rows() + 1);
}

void GrillaLote::Reserva(int filas) {
    if (filas <= Rows()) {
        return;
    }
    filas_.reserve(size_t(filas));
    reservaFines(size_t(filas) * size_t(cols_));
}

void GrillaLote::Clear() {
    if (observador_) {
        observador_->antesDeReiniciar();
    }
    liberaTextos();
    comunes_.assign(size_t(cols_), QString());
    std::fill(fines8_.begin(), fines8_.end(), 0);
    std::fill(fines16_.begin(), fines16_.end(), 0);
    std::fill(fines32_.begin(), fines32_.end(), 0);
    if (observador_) {
        observador_->despuesDeReiniciar();
    }
}

int GrillaLote::ColWidth(int col) const {
    if (col < 0 || col >= cols_) {
        fueraDeRango(0, col);
    }
    return anchos_[size_t(col)];
}

void GrillaLote::FijaColWidth(int col, int ancho) {
    if (col < 0 || col >= cols_) {
        fueraDeRango(0, col);
    }
    anchos_[size_t(col)] = ancho;
}

const QString GrillaLote::kFueraDeFormato =
    QStringLiteral("El registro de esta fila no respeta el formato fijo");

void GrillaLote::FijaMarcada(int fila, bool marcada) {
    verifica(fila, 0);
    if (marcada == marcadas_.contains(fila)) {
        return;
    }
    if (marcada) {
        marcadas_.insert(fila, kFueraDeFormato);
    } else {
        marcadas_.remove(fila);
    }
    if (observador_) {
        observador_->filaMarcada(fila);
    }
}

void GrillaLote::AgregaMotivo(int fila, const QString& motivo) {
    verifica(fila, 0);
    QString& m = marcadas_[fila];
    if (!m.isEmpty()) {
        m += QLatin1Char('\n');
    }
    m += motivo;
    if (observador_) {
        observador_->filaMarcada(fila);
    }
}

void GrillaLote::QuitaMarcas() {
    const QList<int> antes = marcadas_.keys();
    marcadas_.clear();
    if (observador_) {
        for (int f : antes) {
            observador_->filaMarcada(f);
        }
    }
}
