-- Product file: product cards, stock movements and the product groups.
-- Text columns default to the empty text and numbers to 0; dates have no
-- default, so an unset date stays Null.

-- Product cards. The stock receipt writes a card by column position (code 0,
-- name 1, VAT 2, barcode 15, price 16, purchase price 19, the in/out figures
-- 20 to 23, stock on hand 24, shortfall 25), so the order below is fixed; the
-- three spare columns hold positions 12 to 14.
CREATE TABLE "StokKartlar" (
  "StokKod"    TEXT DEFAULT '',
  "StokAdi"    TEXT DEFAULT '',
  "Kdv"        REAL DEFAULT 0,
  "Gurup"      TEXT DEFAULT '',
  "Birim"      TEXT DEFAULT '',
  "Birim2"     TEXT DEFAULT '',
  "Adet2"      REAL DEFAULT 0,
  "Adet3"      REAL DEFAULT 0,
  "Maliyet"    REAL DEFAULT 0,
  "Kar"        REAL DEFAULT 0,
  "StokGizle"  BOOLEAN DEFAULT 0,
  "Yeri"       TEXT DEFAULT '',
  "Yedek1"     TEXT DEFAULT '',
  "Yedek2"     TEXT DEFAULT '',
  "Yedek3"     TEXT DEFAULT '',
  "Barkod"     TEXT DEFAULT '',
  "Fiyat"      REAL DEFAULT 0,
  "Fiyat2"     REAL DEFAULT 0,
  "Fiyat3"     REAL DEFAULT 0,
  "gFiyat"     REAL DEFAULT 0,
  "GirenMik"   REAL DEFAULT 0,
  "GirenTutar" REAL DEFAULT 0,
  "CikanMik"   REAL DEFAULT 0,
  "CikanTutar" REAL DEFAULT 0,
  "KalanB"     REAL DEFAULT 0,
  "KalanA"     REAL DEFAULT 0
);
CREATE INDEX "ix_StokKartlar_StokKod" ON "StokKartlar" ("StokKod");
CREATE INDEX "ix_StokKartlar_StokAdi" ON "StokKartlar" ("StokAdi");
CREATE INDEX "ix_StokKartlar_Barkod" ON "StokKartlar" ("Barkod");

-- Stock movements, one per goods line and per stock receipt. xMiktar is the
-- central copy's own figure (the quantity as uploaded); the tablet carries it
-- so that both sides share one layout.
CREATE TABLE "StokHareket" (
  "StokHarKod" TEXT DEFAULT '',
  "Tarih"      DATETIME,
  "SatTar"     DATETIME,
  "Aciklama"   TEXT DEFAULT '',
  "GirisCikis" TEXT DEFAULT '',
  "Carisi"     TEXT DEFAULT '',
  "Unvan"      TEXT DEFAULT '',
  "StokAd"     TEXT DEFAULT '',
  "Barkod"     TEXT DEFAULT '',
  "Birim"      TEXT DEFAULT '',
  "Miktar"     REAL DEFAULT 0,
  "Fiyat"      REAL DEFAULT 0,
  "Tutar"      REAL DEFAULT 0,
  "Maliyet"    REAL DEFAULT 0,
  "Kar"        REAL DEFAULT 0,
  "SeriNo"     TEXT DEFAULT '',
  "Gurup"      TEXT DEFAULT '',
  "Plasiyer"   TEXT DEFAULT '',
  "tGurup"     TEXT DEFAULT '',
  "Kdv"        REAL DEFAULT 0,
  "DigerId"    TEXT DEFAULT '',
  "Nerde"      TEXT DEFAULT '',
  "yeni"       INTEGER DEFAULT 0,
  "xMiktar"    REAL DEFAULT 0
);
CREATE INDEX "ix_StokHareket_StokHarKod" ON "StokHareket" ("StokHarKod");
CREATE INDEX "ix_StokHareket_DigerId" ON "StokHareket" ("DigerId");
CREATE INDEX "ix_StokHareket_Carisi" ON "StokHareket" ("Carisi");

-- Product groups. Groups are added with their name alone (the start-up's own
-- group among them), and such a group must be offered in the group combos,
-- hence Grp defaults to True.
CREATE TABLE "Gurup" (
  "Gurup" TEXT DEFAULT '',
  "Grp"   BOOLEAN DEFAULT -1
);
CREATE INDEX "ix_Gurup_Gurup" ON "Gurup" ("Gurup");
