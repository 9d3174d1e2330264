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
  "FatGirisCikis" INTEGER DEFAULT 0 CHECK (typeof("FatGirisCikis") <> 'text' AND typeof("FatGirisCikis") <> 'blob'),
  "Nakit"         INTEGER DEFAULT 0 CHECK (typeof("Nakit") <> 'text' AND typeof("Nakit") <> 'blob'),
  "DigerId"       TEXT DEFAULT '',
  "Unvan"         TEXT DEFAULT '',
  "Yeni"          INTEGER DEFAULT 0 CHECK (typeof("Yeni") <> 'text' AND typeof("Yeni") <> 'blob'),
  "FatTop" REAL CURRENCY DEFAULT 0 CHECK (typeof("FatTop") <> 'text' AND typeof("FatTop") <> 'blob'),
  "FatKdvTut" REAL CURRENCY DEFAULT 0 CHECK (typeof("FatKdvTut") <> 'text' AND typeof("FatKdvTut") <> 'blob'),
  "Toplam" REAL CURRENCY DEFAULT 0 CHECK (typeof("Toplam") <> 'text' AND typeof("Toplam") <> 'blob'),
  "Gurup"         TEXT DEFAULT '',
  "FatKar" REAL CURRENCY DEFAULT 0 CHECK (typeof("FatKar") <> 'text' AND typeof("FatKar") <> 'blob'),
  "FatTablet"     BOOLEAN DEFAULT 0 CHECK (typeof("FatTablet") <> 'text' AND typeof("FatTablet") <> 'blob')
);
-- Text keys in the collation JET of every text comparison (jx_ indexes).
CREATE INDEX "jx_Faturalar_FaturaNo" ON "Faturalar" ("FaturaNo" COLLATE JET);
CREATE INDEX "ix_Faturalar_Yeni" ON "Faturalar" ("Yeni");

-- Invoice lines. Kdvsi and FatKar hold the line's VAT and profit as the
-- formatted text the recording wrote ("1,80"), so they are text columns.
CREATE TABLE "FatHareket" (
  "FatHarNo"      TEXT DEFAULT '',
  "FatGirisCikis" INTEGER DEFAULT 0 CHECK (typeof("FatGirisCikis") <> 'text' AND typeof("FatGirisCikis") <> 'blob'),
  "Tarih"         DATETIME CHECK ("Tarih" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  "FatCari"       TEXT DEFAULT '',
  "FatStok"       TEXT DEFAULT '',
  "FatAciklama"   TEXT DEFAULT '',
  "FatKdv"        REAL DEFAULT 0 CHECK (typeof("FatKdv") <> 'text' AND typeof("FatKdv") <> 'blob'),
  "Nerde"         TEXT DEFAULT '',
  "DigerId"       TEXT DEFAULT '',
  "SeriNoDiger"   TEXT DEFAULT '',
  "Yeni"          INTEGER DEFAULT 0 CHECK (typeof("Yeni") <> 'text' AND typeof("Yeni") <> 'blob'),
  "Birim"         TEXT DEFAULT '',
  "FatMiktar"     REAL DEFAULT 0 CHECK (typeof("FatMiktar") <> 'text' AND typeof("FatMiktar") <> 'blob'),
  "FatFiyat" REAL CURRENCY DEFAULT 0 CHECK (typeof("FatFiyat") <> 'text' AND typeof("FatFiyat") <> 'blob'),
  "Kdvsi"         TEXT DEFAULT '',
  "FatTutar" REAL CURRENCY DEFAULT 0 CHECK (typeof("FatTutar") <> 'text' AND typeof("FatTutar") <> 'blob'),
  "FatTotal" REAL CURRENCY DEFAULT 0 CHECK (typeof("FatTotal") <> 'text' AND typeof("FatTotal") <> 'blob'),
  "FatKar"        TEXT DEFAULT ''
);
CREATE INDEX "jx_FatHareket_FatHarNo" ON "FatHareket" ("FatHarNo" COLLATE JET);
CREATE INDEX "ix_FatHareket_Yeni" ON "FatHareket" ("Yeni");

-- Stock in/out totals, one row per product code. A new row counts from 0.
CREATE TABLE "GirenCikan" (
  "StokKod" TEXT DEFAULT '',
  "Giren"   REAL DEFAULT 0 CHECK (typeof("Giren") <> 'text' AND typeof("Giren") <> 'blob'),
  "Cikan"   REAL DEFAULT 0 CHECK (typeof("Cikan") <> 'text' AND typeof("Cikan") <> 'blob')
);
CREATE INDEX "jx_GirenCikan_StokKod" ON "GirenCikan" ("StokKod" COLLATE JET);
