#include "generator/FilasLote.h"

#include "utility_library/Cp1252.h"
#include "utility_library/ErrorKX.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace {
// A row number out of range, with the number the suite gives it.
[[noreturn]] void fueraDeRango(int fila) {
    throw FalloKX(381, QStringLiteral("Subíndice fuera del intervalo (fila %1)").arg(fila),
                  QStringLiteral("FilasLote"));
}

// Room for about 10,000 batch rows a block; a longer row gets a block of its own.
constexpr size_t kBloque = size_t(1) << 20;

bool esLatin1(const QString& t) {
    for (QChar c : t) {
        if (c.unicode() > 0xFF) {
            return false;
        }
    }
    return true;
}

bool esControl(char16_t c) {
    return c < 0x20 || c == 0x7F;
}

// The text with every control character as a blank.
QString sinControles(const QString& t) {
    for (QChar c : t) {
        if (esControl(c.unicode())) {
            QString r = t;
            for (QChar& ch : r) {
                if (esControl(ch.unicode())) {
                    ch = QLatin1Char(' ');
                }
            }
            return r;
        }
    }
    return t;
}

qint64 clave(size_t indice, int columna) {
    return qint64(indice) * FilaNovedad::Columnas + columna;
}

// An amount's text in a buffer: "-" and at least nine digits.
int importe(qint64 milesimas, char (&texto)[32]) {
    const quint64 a = milesimas < 0 ? quint64(0) - quint64(milesimas) : quint64(milesimas);
    return std::snprintf(texto, sizeof texto, "%s%06llu%03llu", milesimas < 0 ? "-" : "",
                         static_cast<unsigned long long>(a / 1000),
                         static_cast<unsigned long long>(a % 1000));
}
} // namespace

const QString FilasLote::kFueraDeFormato =
    QStringLiteral("El registro de esta fila no respeta el formato fijo");

FilasLote::FilasLote() = default;

void FilasLote::verifica(int numero) const {
    if (numero < 1 || numero > Cantidad()) {
        fueraDeRango(numero);
    }
}

quint32 FilasLote::FinEn(size_t i) const {
    switch (bytesFin_) {
    case 1:
        return fines8_[i];
    case 2:
        return fines16_[i];
    default:
        return fines32_[i];
    }
}

void FilasLote::EnsanchaFines(quint32 maximo) {
    const int bytes = maximo > 0xFFFF ? 4 : maximo > 0xFF ? 2 : 1;
    if (bytes <= bytesFin_) {
        return;
    }
    const size_t n = bytesFin_ == 1 ? fines8_.size() : fines16_.size();
    std::vector<quint32> todos(n);
    for (size_t i = 0; i < n; ++i) {
        todos[i] = FinEn(i);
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

void FilasLote::FijaFin(size_t i, quint32 valor) {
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

void FilasLote::RedimensionaFines(size_t n) {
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

char* FilasLote::ReservaBytes(size_t bytes, bool alineado, quint32& bloque, quint32& desde) {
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

void FilasLote::Guarda(size_t indice, const FilaNovedad& f) {
    Registro r;
    r.precioVenta = f.precioVenta;
    r.precio = f.precio;
    r.precioCosto = f.precioCosto;
    r.banderas =
        quint8((f.iva21 ? Iva21 : 0) | (f.pesable ? Pesable : 0) | (f.noMarcar ? NoMarcar : 0));
    for (auto it = f.propios.cbegin(); it != f.propios.cend(); ++it) {
        propios_.insert(clave(indice, it.key()), sinControles(it.value()));
        r.banderas |= ConPropios;
    }
    std::array<QString, kTextos> textos;
    qsizetype total = 0;
    bool latin1 = true;
    for (int i = 0; i < kTextos; ++i) {
        const int columna = kColumnasTexto[size_t(i)];
        if (f.propios.contains(columna)) {
            continue; // kept whole among the row's own texts
        }
        QString t = sinControles(f.Texto(columna));
        // A column's first text becomes its common text; a cell that repeats
        // it is not stored again.
        if (!t.isEmpty()) {
            QString& comun = comunes_[size_t(i)];
            if (comun.isEmpty()) {
                comun = t;
            }
            if (comun == t) {
                r.comunes |= quint16(1u << i);
                continue;
            }
        }
        total += t.size();
        latin1 = latin1 && esLatin1(t);
        textos[size_t(i)] = std::move(t);
    }
    EnsanchaFines(quint32(total));
    char* p = nullptr;
    if (total > 0) {
        p = ReservaBytes(size_t(total) * (latin1 ? 1 : 2), !latin1, r.bloque, r.desde);
        r.banderas |= latin1 ? 0 : Ancho;
    }
    quint32 fin = 0;
    const size_t base = indice * kTextos;
    for (int i = 0; i < kTextos; ++i) {
        const QString& t = textos[size_t(i)];
        if (latin1) {
            for (QChar ch : t) {
                *p++ = char(ch.unicode());
            }
        } else if (!t.isEmpty()) {
            std::memcpy(p, t.utf16(), size_t(t.size()) * 2);
            p += t.size() * 2;
        }
        fin += quint32(t.size());
        FijaFin(base + size_t(i), fin);
    }
    filas_[indice] = r;
}

int FilasLote::Agrega(const FilaNovedad& fila) {
    const int numero = Cantidad() + 1;
    if (observador_) {
        observador_->antesDeAgregarFilas(numero, numero);
    }
    filas_.emplace_back();
    RedimensionaFines(filas_.size() * kTextos);
    Guarda(filas_.size() - 1, fila);
    if (observador_) {
        observador_->despuesDeAgregarFilas();
    }
    return numero;
}

void FilasLote::Fija(int numero, const FilaNovedad& fila) {
    verifica(numero);
    const size_t indice = size_t(numero - 1);
    if (filas_[indice].banderas & ConPropios) {
        for (int c = 0; c < FilaNovedad::Columnas; ++c) {
            propios_.remove(clave(indice, c));
        }
    }
    Guarda(indice, fila);
    if (observador_) {
        observador_->filaCambiada(numero);
    }
}

FilaNovedad FilasLote::Fila(int numero) const {
    verifica(numero);
    const size_t indice = size_t(numero - 1);
    const Registro& r = filas_[indice];
    FilaNovedad f;
    f.precioVenta = r.precioVenta;
    f.precio = r.precio;
    f.precioCosto = r.precioCosto;
    f.iva21 = r.banderas & Iva21;
    f.pesable = r.banderas & Pesable;
    f.noMarcar = r.banderas & NoMarcar;
    QString* textos[kTextos] = {&f.tipoMov,  &f.codInterno, &f.descripcion, &f.marca,
                                &f.internos, &f.condIva,    &f.fijo,        &f.codBarra,
                                &f.rubro,    &f.aux1,       &f.aux2,        &f.id};
    for (int i = 0; i < kTextos; ++i) {
        *textos[i] = TextoDeRanura(int(indice), i).toString();
    }
    if (r.banderas & ConPropios) {
        for (int c = 0; c < FilaNovedad::Columnas; ++c) {
            if (const QString* p = Propio(int(indice), c)) {
                f.propios.insert(c, *p);
            }
        }
    }
    return f;
}

void FilasLote::Recorta(int cantidad) {
    if (cantidad < 0) {
        fueraDeRango(cantidad);
    }
    if (cantidad >= Cantidad()) {
        return;
    }
    if (observador_) {
        observador_->antesDeReiniciar();
    }
    marcadas_.removeIf([cantidad](const auto& m) { return m.key() > cantidad; });
    propios_.removeIf([cantidad](const auto& p) { return p.key() >= clave(size_t(cantidad), 0); });
    // The kept rows' texts stay where they are; the room of the rows
    // dropped is given back when the rows are next emptied.
    filas_.resize(size_t(cantidad));
    RedimensionaFines(filas_.size() * kTextos);
    if (observador_) {
        observador_->despuesDeReiniciar();
    }
}

void FilasLote::Vacia() {
    if (observador_) {
        observador_->antesDeReiniciar();
    }
    filas_ = {};
    decltype(bloques_)().swap(bloques_);
    usado_ = 0;
    tamanoUltimo_ = 0;
    fines8_ = {};
    fines16_ = {};
    fines32_ = {};
    bytesFin_ = 1;
    comunes_ = {};
    propios_.clear();
    marcadas_.clear();
    if (observador_) {
        observador_->despuesDeReiniciar();
    }
}

void FilasLote::Reserva(int filas) {
    if (filas <= Cantidad()) {
        return;
    }
    filas_.reserve(size_t(filas));
    switch (bytesFin_) {
    case 1:
        fines8_.reserve(size_t(filas) * kTextos);
        break;
    case 2:
        fines16_.reserve(size_t(filas) * kTextos);
        break;
    default:
        fines32_.reserve(size_t(filas) * kTextos);
    }
}

QAnyStringView FilasLote::Guardado(int indice, int ranura) const {
    const Registro& r = filas_[size_t(indice)];
    const size_t base = size_t(indice) * kTextos;
    const quint32 i = ranura == 0 ? 0 : FinEn(base + size_t(ranura) - 1);
    const qsizetype n = qsizetype(FinEn(base + size_t(ranura)) - i);
    if (n == 0) {
        return QAnyStringView();
    }
    const char* p = bloques_[r.bloque].get() + r.desde;
    if (r.banderas & Ancho) {
        return QStringView(reinterpret_cast<const char16_t*>(p) + i, n);
    }
    return QLatin1StringView(p + i, n);
}

QAnyStringView FilasLote::TextoDeRanura(int indice, int ranura) const {
    const Registro& r = filas_[size_t(indice)];
    if ((r.comunes >> ranura) & 1) {
        return comunes_[size_t(ranura)];
    }
    return Guardado(indice, ranura);
}

const QString* FilasLote::Propio(int indice, int columna) const {
    if (!(filas_[size_t(indice)].banderas & ConPropios)) {
        return nullptr;
    }
    const auto p = propios_.constFind(clave(size_t(indice), columna));
    return p == propios_.constEnd() ? nullptr : &*p;
}

void FilasLote::AgregaTexto(int numero, int columna, QString& destino) const {
    verifica(numero);
    const int indice = numero - 1;
    if (const QString* p = Propio(indice, columna)) {
        destino += *p;
        return;
    }
    const Registro& r = filas_[size_t(indice)];
    const auto agregaImporte = [&](qint64 v) {
        char t[32];
        destino.append(QLatin1StringView(t, importe(v, t)));
    };
    switch (columna) {
    case FilaNovedad::PrecioVenta:
        agregaImporte(r.precioVenta);
        return;
    case FilaNovedad::Precio:
        agregaImporte(r.precio);
        return;
    case FilaNovedad::PrecioCosto:
        agregaImporte(r.precioCosto);
        return;
    case FilaNovedad::TipoIva:
        destino += FilaNovedad::TextoTipoIva(r.banderas & Iva21);
        return;
    case FilaNovedad::Tipo:
        destino += FilaNovedad::TextoTipo(r.banderas & Pesable);
        return;
    case FilaNovedad::NoMarcar:
        destino += FilaNovedad::TextoNoMarcar(r.banderas & NoMarcar);
        return;
    default:
        break;
    }
    if (columna < 0 || columna >= FilaNovedad::Columnas) {
        return;
    }
    // A cell is a Latin-1 or a UTF-16 view, never UTF-8.
    TextoDeRanura(indice, kRanura[size_t(columna)]).visit([&](auto vista) {
        using Vista = decltype(vista);
        if constexpr (std::is_same_v<Vista, QStringView> ||
                      std::is_same_v<Vista, QLatin1StringView>) {
            destino.append(vista);
        } else {
            destino.append(vista.toString());
        }
    });
}

QString FilasLote::Texto(int numero, int columna) const {
    QString r;
    AgregaTexto(numero, columna, r);
    return r;
}

qsizetype FilasLote::Largo(int numero, int columna) const {
    verifica(numero);
    const int indice = numero - 1;
    if (const QString* p = Propio(indice, columna)) {
        return p->size();
    }
    const Registro& r = filas_[size_t(indice)];
    char t[32];
    switch (columna) {
    case FilaNovedad::PrecioVenta:
        return importe(r.precioVenta, t);
    case FilaNovedad::Precio:
        return importe(r.precio, t);
    case FilaNovedad::PrecioCosto:
        return importe(r.precioCosto, t);
    case FilaNovedad::TipoIva:
    case FilaNovedad::Tipo:
    case FilaNovedad::NoMarcar:
        return 1;
    default:
        break;
    }
    if (columna < 0 || columna >= FilaNovedad::Columnas) {
        return 0;
    }
    return TextoDeRanura(indice, kRanura[size_t(columna)]).size();
}

bool FilasLote::Representable(int numero, int columna) const {
    verifica(numero);
    const int indice = numero - 1;
    if (const QString* p = Propio(indice, columna)) {
        return Cp1252::representable(*p);
    }
    if (!FilaNovedad::EsTexto(columna)) {
        return true; // digits, a sign, a letter or a blank
    }
    return Cp1252::representable(TextoDeRanura(indice, kRanura[size_t(columna)]));
}

std::optional<qint64> FilasLote::Importe(int numero, int columna) const {
    verifica(numero);
    const int indice = numero - 1;
    if (const QString* p = Propio(indice, columna)) {
        const QStringView t = QStringView(*p).trimmed();
        if (t.isEmpty() || t.size() > 18) {
            return std::nullopt;
        }
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        return ok ? std::optional<qint64>(v) : std::nullopt;
    }
    const Registro& r = filas_[size_t(indice)];
    switch (columna) {
    case FilaNovedad::PrecioVenta:
        return r.precioVenta;
    case FilaNovedad::Precio:
        return r.precio;
    case FilaNovedad::PrecioCosto:
        return r.precioCosto;
    default:
        return std::nullopt;
    }
}

bool FilasLote::EnBlanco(int numero) const {
    verifica(numero);
    // A typed cell always writes something: only a row holding its own
    // texts there can be blank.
    if (!(filas_[size_t(numero - 1)].banderas & ConPropios)) {
        return false;
    }
    for (int c = 0; c < FilaNovedad::Columnas; ++c) {
        if (FilaNovedad::Oculta(c)) {
            continue;
        }
        if (!Texto(numero, c).trimmed().isEmpty()) {
            return false;
        }
    }
    return true;
}

void FilasLote::FijaMarcada(int numero, bool marcada) {
    verifica(numero);
    if (marcada == marcadas_.contains(numero)) {
        return;
    }
    if (marcada) {
        marcadas_.insert(numero, kFueraDeFormato);
    } else {
        marcadas_.remove(numero);
    }
    if (observador_) {
        observador_->filaMarcada(numero);
    }
}

void FilasLote::AgregaMotivo(int numero, const QString& motivo) {
    verifica(numero);
    QString& m = marcadas_[numero];
    if (!m.isEmpty()) {
        m += QLatin1Char('\n');
    }
    m += motivo;
    if (observador_) {
        observador_->filaMarcada(numero);
    }
}

void FilasLote::QuitaMotivos(const QString& inicio) {
    QList<int> cambiadas;
    for (auto it = marcadas_.begin(); it != marcadas_.end();) {
        QStringList motivos = it.value().split(QLatin1Char('\n'));
        const qsizetype antes = motivos.size();
        motivos.removeIf([&](const QString& m) { return m.startsWith(inicio); });
        if (motivos.size() == antes) {
            ++it;
            continue;
        }
        cambiadas << it.key();
        if (motivos.isEmpty()) {
            it = marcadas_.erase(it);
        } else {
            it.value() = motivos.join(QLatin1Char('\n'));
            ++it;
        }
    }
    if (observador_) {
        for (int f : cambiadas) {
            observador_->filaMarcada(f);
        }
    }
}

void FilasLote::QuitaMarcas() {
    const QList<int> antes = marcadas_.keys();
    marcadas_.clear();
    if (observador_) {
        for (int f : antes) {
            observador_->filaMarcada(f);
        }
    }
}
