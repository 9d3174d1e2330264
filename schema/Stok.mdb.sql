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
  "Kdv"        REAL DEFAULT 0 CHECK (typeof("Kdv") <> 'text' AND typeof("Kdv") <> 'blob'),
  "Gurup"      TEXT DEFAULT '',
  "Birim"      TEXT DEFAULT '',
  "Birim2"     TEXT DEFAULT '',
  "Adet2"      REAL DEFAULT 0 CHECK (typeof("Adet2") <> 'text' AND typeof("Adet2") <> 'blob'),
  "Adet3"      REAL DEFAULT 0 CHECK (typeof("Adet3") <> 'text' AND typeof("Adet3") <> 'blob'),
  "Maliyet" REAL CURRENCY DEFAULT 0 CHECK (typeof("Maliyet") <> 'text' AND typeof("Maliyet") <> 'blob'),
  "Kar"        REAL DEFAULT 0 CHECK (typeof("Kar") <> 'text' AND typeof("Kar") <> 'blob'),
  "StokGizle"  BOOLEAN DEFAULT 0 CHECK (typeof("StokGizle") <> 'text' AND typeof("StokGizle") <> 'blob'),
  "Yeri"       TEXT DEFAULT '',
  "Yedek1"     TEXT DEFAULT '',
  "Yedek2"     TEXT DEFAULT '',
  "Yedek3"     TEXT DEFAULT '',
  "Barkod"     TEXT DEFAULT '',
  "Fiyat" REAL CURRENCY DEFAULT 0 CHECK (typeof("Fiyat") <> 'text' AND typeof("Fiyat") <> 'blob'),
  "Fiyat2" REAL CURRENCY DEFAULT 0 CHECK (typeof("Fiyat2") <> 'text' AND typeof("Fiyat2") <> 'blob'),
  "Fiyat3" REAL CURRENCY DEFAULT 0 CHECK (typeof("Fiyat3") <> 'text' AND typeof("Fiyat3") <> 'blob'),
  "gFiyat" REAL CURRENCY DEFAULT 0 CHECK (typeof("gFiyat") <> 'text' AND typeof("gFiyat") <> 'blob'),
  "GirenMik"   REAL DEFAULT 0 CHECK (typeof("GirenMik") <> 'text' AND typeof("GirenMik") <> 'blob'),
  "GirenTutar" REAL CURRENCY DEFAULT 0 CHECK (typeof("GirenTutar") <> 'text' AND typeof("GirenTutar") <> 'blob'),
  "CikanMik"   REAL DEFAULT 0 CHECK (typeof("CikanMik") <> 'text' AND typeof("CikanMik") <> 'blob'),
  "CikanTutar" REAL CURRENCY DEFAULT 0 CHECK (typeof("CikanTutar") <> 'text' AND typeof("CikanTutar") <> 'blob'),
  "KalanB"     REAL DEFAULT 0 CHECK (typeof("KalanB") <> 'text' AND typeof("KalanB") <> 'blob'),
  "KalanA"     REAL DEFAULT 0 CHECK (typeof("KalanA") <> 'text' AND typeof("KalanA") <> 'blob')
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
  "Miktar"     REAL DEFAULT 0 CHECK (typeof("Miktar") <> 'text' AND typeof("Miktar") <> 'blob'),
  "Fiyat" REAL CURRENCY DEFAULT 0 CHECK (typeof("Fiyat") <> 'text' AND typeof("Fiyat") <> 'blob'),
  "Tutar" REAL CURRENCY DEFAULT 0 CHECK (typeof("Tutar") <> 'text' AND typeof("Tutar") <> 'blob'),
  "Maliyet" REAL CURRENCY DEFAULT 0 CHECK (typeof("Maliyet") <> 'text' AND typeof("Maliyet") <> 'blob'),
  "Kar" REAL CURRENCY DEFAULT 0 CHECK (typeof("Kar") <> 'text' AND typeof("Kar") <> 'blob'),
  "SeriNo"     TEXT DEFAULT '',
  "Gurup"      TEXT DEFAULT '',
  "Plasiyer"   TEXT DEFAULT '',
  "tGurup"     TEXT DEFAULT '',
  "Kdv"        REAL DEFAULT 0 CHECK (typeof("Kdv") <> 'text' AND typeof("Kdv") <> 'blob'),
  "DigerId"    TEXT DEFAULT '',
  "Nerde"      TEXT DEFAULT '',
  "yeni"       INTEGER DEFAULT 0 CHECK (typeof("yeni") <> 'text' AND typeof("yeni") <> 'blob'),
  "xMiktar"    REAL DEFAULT 0 CHECK (typeof("xMiktar") <> 'text' AND typeof("xMiktar") <> 'blob')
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
  "Grp"   BOOLEAN DEFAULT -1 CHECK (typeof("Grp") <> 'text' AND typeof("Grp") <> 'blob')
);
CREATE INDEX "jx_Gurup_Gurup" ON "Gurup" ("Gurup" COLLATE JET);
