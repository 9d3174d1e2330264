-- Invoice file: invoice headers and lines, and the stock in/out totals per
-- product as counted centrally. Text columns default to the empty text and
-- numbers to 0; dates have no default.
-- Number, flag and date columns refuse a value of another form (their CHECK),
-- so that no writer can store a text such as '12,5' or '13.12.2026' in them:
-- numbers are integers or reals, dates text "yyyy-MM-dd HH:mm:ss". Money
-- columns are declared REAL CURRENCY (REAL to SQLite); the data layer rounds
-- what it writes there half to even to four decimals.

-- Invoice headers. FatTablet marks, on the central copy, a header that came
-- from a tablet; the tablet carries it so that both sides share one layout.
CREATE TABLE "Faturalar" (
  "FaturaNo"      TEXT DEFAULT '',
  "FatTarih"      DATETIME CHECK ("FatTarih" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  "FatCari"       TEXT DEFAULT '',
  "FatGirisCikis" INTEGER DEFAULT 0 CHECK (typeof("FatGirisCikis") IN ('integer', 'real', 'null')),
  "Nakit"         INTEGER DEFAULT 0 CHECK (typeof("Nakit") IN ('integer', 'real', 'null')),
  "DigerId"       TEXT DEFAULT '',
  "Unvan"         TEXT DEFAULT '',
  "Yeni"          INTEGER DEFAULT 0 CHECK (typeof("Yeni") IN ('integer', 'real', 'null')),
  "FatTop" REAL CURRENCY DEFAULT 0 CHECK (typeof("FatTop") IN ('integer', 'real', 'null')),
  "FatKdvTut" REAL CURRENCY DEFAULT 0 CHECK (typeof("FatKdvTut") IN ('integer', 'real', 'null')),
  "Toplam" REAL CURRENCY DEFAULT 0 CHECK (typeof("Toplam") IN ('integer', 'real', 'null')),
  "Gurup"         TEXT DEFAULT '',
  "FatKar" REAL CURRENCY DEFAULT 0 CHECK (typeof("FatKar") IN ('integer', 'real', 'null')),
  "FatTablet"     BOOLEAN DEFAULT 0 CHECK (typeof("FatTablet") IN ('integer', 'real', 'null'))
);
-- Text keys in the collation JET of every text comparison (jx_ indexes).
CREATE INDEX "jx_Faturalar_FaturaNo" ON "Faturalar" ("FaturaNo" COLLATE JET);
CREATE INDEX "ix_Faturalar_Yeni" ON "Faturalar" ("Yeni");

-- Invoice lines. Kdvsi and FatKar hold the line's VAT and profit as the
-- formatted text the recording wrote ("1,80"), so they are text columns.
CREATE TABLE "FatHareket" (
  "FatHarNo"      TEXT DEFAULT '',
  "FatGirisCikis" INTEGER DEFAULT 0 CHECK (typeof("FatGirisCikis") IN ('integer', 'real', 'null')),
  "Tarih"         DATETIME CHECK ("Tarih" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  "FatCari"       TEXT DEFAULT '',
  "FatStok"       TEXT DEFAULT '',
  "FatAciklama"   TEXT DEFAULT '',
  "FatKdv"        REAL DEFAULT 0 CHECK (typeof("FatKdv") IN ('integer', 'real', 'null')),
  "Nerde"         TEXT DEFAULT '',
  "DigerId"       TEXT DEFAULT '',
  "SeriNoDiger"   TEXT DEFAULT '',
  "Yeni"          INTEGER DEFAULT 0 CHECK (typeof("Yeni") IN ('integer', 'real', 'null')),
  "Birim"         TEXT DEFAULT '',
  "FatMiktar"     REAL DEFAULT 0 CHECK (typeof("FatMiktar") IN ('integer', 'real', 'null')),
  "FatFiyat" REAL CURRENCY DEFAULT 0 CHECK (typeof("FatFiyat") IN ('integer', 'real', 'null')),
  "Kdvsi"         TEXT DEFAULT '',
  "FatTutar" REAL CURRENCY DEFAULT 0 CHECK (typeof("FatTutar") IN ('integer', 'real', 'null')),
  "FatTotal" REAL CURRENCY DEFAULT 0 CHECK (typeof("FatTotal") IN ('integer', 'real', 'null')),
  "FatKar"        TEXT DEFAULT ''
);
CREATE INDEX "jx_FatHareket_FatHarNo" ON "FatHareket" ("FatHarNo" COLLATE JET);
CREATE INDEX "ix_FatHareket_Yeni" ON "FatHareket" ("Yeni");

-- Stock in/out totals, one row per product code. A new row counts from 0.
CREATE TABLE "GirenCikan" (
  "StokKod" TEXT DEFAULT '',
  "Giren"   REAL DEFAULT 0 CHECK (typeof("Giren") IN ('integer', 'real', 'null')),
  "Cikan"   REAL DEFAULT 0 CHECK (typeof("Cikan") IN ('integer', 'real', 'null'))
);
CREATE INDEX "jx_GirenCikan_StokKod" ON "GirenCikan" ("StokKod" COLLATE JET);
