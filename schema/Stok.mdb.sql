-- Product file: product cards, stock movements and the product groups.
-- Text columns default to the empty text and numbers to 0; dates have no
-- default, so an unset date stays Null.
-- Number, flag and date columns refuse a value of another form (their CHECK),
-- so that no writer can store a text such as '12,5' or '13.12.2026' in them:
-- numbers are integers or reals, dates text "yyyy-MM-dd HH:mm:ss". Money
-- columns are declared REAL CURRENCY (REAL to SQLite); the data layer rounds
-- what it writes there half to even to four decimals.

-- Product cards. The stock receipt writes a card by column position (code 0,
-- name 1, VAT 2, barcode 15, price 16, purchase price 19, the in/out figures
-- 20 to 23, stock on hand 24, shortfall 25), so the order below is fixed; the
-- three spare columns hold positions 12 to 14.
CREATE TABLE "StokKartlar" (
  "StokKod"    TEXT DEFAULT '',
  "StokAdi"    TEXT DEFAULT '',
  "Kdv"        REAL DEFAULT 0 CHECK (typeof("Kdv") IN ('integer', 'real', 'null')),
  "Gurup"      TEXT DEFAULT '',
  "Birim"      TEXT DEFAULT '',
  "Birim2"     TEXT DEFAULT '',
  "Adet2"      REAL DEFAULT 0 CHECK (typeof("Adet2") IN ('integer', 'real', 'null')),
  "Adet3"      REAL DEFAULT 0 CHECK (typeof("Adet3") IN ('integer', 'real', 'null')),
  "Maliyet" REAL CURRENCY DEFAULT 0 CHECK (typeof("Maliyet") IN ('integer', 'real', 'null')),
  "Kar"        REAL DEFAULT 0 CHECK (typeof("Kar") IN ('integer', 'real', 'null')),
  "StokGizle"  BOOLEAN DEFAULT 0 CHECK (typeof("StokGizle") IN ('integer', 'real', 'null')),
  "Yeri"       TEXT DEFAULT '',
  "Yedek1"     TEXT DEFAULT '',
  "Yedek2"     TEXT DEFAULT '',
  "Yedek3"     TEXT DEFAULT '',
  "Barkod"     TEXT DEFAULT '',
  "Fiyat" REAL CURRENCY DEFAULT 0 CHECK (typeof("Fiyat") IN ('integer', 'real', 'null')),
  "Fiyat2" REAL CURRENCY DEFAULT 0 CHECK (typeof("Fiyat2") IN ('integer', 'real', 'null')),
  "Fiyat3" REAL CURRENCY DEFAULT 0 CHECK (typeof("Fiyat3") IN ('integer', 'real', 'null')),
  "gFiyat" REAL CURRENCY DEFAULT 0 CHECK (typeof("gFiyat") IN ('integer', 'real', 'null')),
  "GirenMik"   REAL DEFAULT 0 CHECK (typeof("GirenMik") IN ('integer', 'real', 'null')),
  "GirenTutar" REAL CURRENCY DEFAULT 0 CHECK (typeof("GirenTutar") IN ('integer', 'real', 'null')),
  "CikanMik"   REAL DEFAULT 0 CHECK (typeof("CikanMik") IN ('integer', 'real', 'null')),
  "CikanTutar" REAL CURRENCY DEFAULT 0 CHECK (typeof("CikanTutar") IN ('integer', 'real', 'null')),
  "KalanB"     REAL DEFAULT 0 CHECK (typeof("KalanB") IN ('integer', 'real', 'null')),
  "KalanA"     REAL DEFAULT 0 CHECK (typeof("KalanA") IN ('integer', 'real', 'null'))
);
-- Text keys are indexed in the collation JET that every text comparison and
-- Order By uses (jx_ indexes); an index in another collation serves no query.
-- Cards are looked up by code and barcode; the product lists are sorted by
-- name and filtered by the hidden flag and the group, so that index holds
-- those too and a list (and the name search) is read from the index alone.
CREATE INDEX "jx_StokKartlar_StokKod" ON "StokKartlar" ("StokKod" COLLATE JET);
CREATE INDEX "jx_StokKartlar_Barkod" ON "StokKartlar" ("Barkod" COLLATE JET);
CREATE INDEX "jx_StokKartlar_StokAdi" ON "StokKartlar"
  ("StokAdi" COLLATE JET, "StokGizle", "Gurup" COLLATE JET);

-- Stock movements, one per goods line and per stock receipt. xMiktar is the
-- central copy's own figure (the quantity as uploaded); the tablet carries it
-- so that both sides share one layout.
CREATE TABLE "StokHareket" (
  "StokHarKod" TEXT DEFAULT '',
  "Tarih"      DATETIME CHECK ("Tarih" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  "SatTar"     DATETIME CHECK ("SatTar" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  "Aciklama"   TEXT DEFAULT '',
  "GirisCikis" TEXT DEFAULT '',
  "Carisi"     TEXT DEFAULT '',
  "Unvan"      TEXT DEFAULT '',
  "StokAd"     TEXT DEFAULT '',
  "Barkod"     TEXT DEFAULT '',
  "Birim"      TEXT DEFAULT '',
  "Miktar"     REAL DEFAULT 0 CHECK (typeof("Miktar") IN ('integer', 'real', 'null')),
  "Fiyat" REAL CURRENCY DEFAULT 0 CHECK (typeof("Fiyat") IN ('integer', 'real', 'null')),
  "Tutar" REAL CURRENCY DEFAULT 0 CHECK (typeof("Tutar") IN ('integer', 'real', 'null')),
  "Maliyet" REAL CURRENCY DEFAULT 0 CHECK (typeof("Maliyet") IN ('integer', 'real', 'null')),
  "Kar" REAL CURRENCY DEFAULT 0 CHECK (typeof("Kar") IN ('integer', 'real', 'null')),
  "SeriNo"     TEXT DEFAULT '',
  "Gurup"      TEXT DEFAULT '',
  "Plasiyer"   TEXT DEFAULT '',
  "tGurup"     TEXT DEFAULT '',
  "Kdv"        REAL DEFAULT 0 CHECK (typeof("Kdv") IN ('integer', 'real', 'null')),
  "DigerId"    TEXT DEFAULT '',
  "Nerde"      TEXT DEFAULT '',
  "yeni"       INTEGER DEFAULT 0 CHECK (typeof("yeni") IN ('integer', 'real', 'null')),
  "xMiktar"    REAL DEFAULT 0 CHECK (typeof("xMiktar") IN ('integer', 'real', 'null'))
);
CREATE INDEX "jx_StokHareket_StokHarKod_Tarih" ON "StokHareket" ("StokHarKod" COLLATE JET, "Tarih");
CREATE INDEX "jx_StokHareket_DigerId" ON "StokHareket" ("DigerId" COLLATE JET);
CREATE INDEX "jx_StokHareket_Carisi" ON "StokHareket" ("Carisi" COLLATE JET);
CREATE INDEX "ix_StokHareket_yeni" ON "StokHareket" ("yeni");

-- Product groups. Groups are added with their name alone (the start-up's own
-- group among them), and such a group must be offered in the group combos,
-- hence Grp defaults to True.
CREATE TABLE "Gurup" (
  "Gurup" TEXT DEFAULT '',
  "Grp"   BOOLEAN DEFAULT -1 CHECK (typeof("Grp") IN ('integer', 'real', 'null'))
);
CREATE INDEX "jx_Gurup_Gurup" ON "Gurup" ("Gurup" COLLATE JET);
