-- Invoice file: invoice headers and lines, and the stock in/out totals per
-- product as counted centrally. Text columns default to the empty text and
-- numbers to 0; dates have no default.

-- Invoice headers. FatTablet marks, on the central copy, a header that came
-- from a tablet; the tablet carries it so that both sides share one layout.
CREATE TABLE "Faturalar" (
  "FaturaNo"      TEXT DEFAULT '',
  "FatTarih"      DATETIME,
  "FatCari"       TEXT DEFAULT '',
  "FatGirisCikis" INTEGER DEFAULT 0,
  "Nakit"         INTEGER DEFAULT 0,
  "DigerId"       TEXT DEFAULT '',
  "Unvan"         TEXT DEFAULT '',
  "Yeni"          INTEGER DEFAULT 0,
  "FatTop"        REAL DEFAULT 0,
  "FatKdvTut"     REAL DEFAULT 0,
  "Toplam"        REAL DEFAULT 0,
  "Gurup"         TEXT DEFAULT '',
  "FatKar"        REAL DEFAULT 0,
  "FatTablet"     BOOLEAN DEFAULT 0
);
CREATE INDEX "ix_Faturalar_FaturaNo" ON "Faturalar" ("FaturaNo");

-- Invoice lines. Kdvsi and FatKar hold the line's VAT and profit as the
-- formatted text the recording wrote ("1,80"), so they are text columns.
CREATE TABLE "FatHareket" (
  "FatHarNo"      TEXT DEFAULT '',
  "FatGirisCikis" INTEGER DEFAULT 0,
  "Tarih"         DATETIME,
  "FatCari"       TEXT DEFAULT '',
  "FatStok"       TEXT DEFAULT '',
  "FatAciklama"   TEXT DEFAULT '',
  "FatKdv"        REAL DEFAULT 0,
  "Nerde"         TEXT DEFAULT '',
  "DigerId"       TEXT DEFAULT '',
  "SeriNoDiger"   TEXT DEFAULT '',
  "Yeni"          INTEGER DEFAULT 0,
  "Birim"         TEXT DEFAULT '',
  "FatMiktar"     REAL DEFAULT 0,
  "FatFiyat"      REAL DEFAULT 0,
  "Kdvsi"         TEXT DEFAULT '',
  "FatTutar"      REAL DEFAULT 0,
  "FatTotal"      REAL DEFAULT 0,
  "FatKar"        TEXT DEFAULT ''
);
CREATE INDEX "ix_FatHareket_FatHarNo" ON "FatHareket" ("FatHarNo");

-- Stock in/out totals, one row per product code. A new row counts from 0.
CREATE TABLE "GirenCikan" (
  "StokKod" TEXT DEFAULT '',
  "Giren"   REAL DEFAULT 0,
  "Cikan"   REAL DEFAULT 0
);
CREATE INDEX "ix_GirenCikan_StokKod" ON "GirenCikan" ("StokKod");
