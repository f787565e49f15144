Famille= INJ
LectureZi=
    Motorisation= QV10
    Calculateur= NRC16
    DescripteursBrenvik= 9661234580 9663456780
LectureDef= 21xA 22xB 31xC 40xD
Effacement= 1
LectureZIFLASH= 9663456780

Famille= ABS
LectureZi=
    Calculateur= UNDEFINED
    DescripteursBrenvik= 4541200080
LectureDef= 21xA 22xB
Effacement= 1
LectureZIFLASH= 4541200080

Famille= BSI
LectureZi=
    Calculateur= UNDEFINED
    DescripteursBrenvik= 9665478980
    DefautsDistants= 31xC 40xD
    VariantesOptions= RADIO
LectureDef= 21xA
Effacement= 1
LectureZIFLASH= 9665478980

Famille= AIRBAG
LectureZi=
    Calculateur= UNDEFINED
    DescripteursBrenvik= 9658123480
LectureDef= 31xC
Effacement= 1
LectureZIFLASH= 9658123480

Famille= CLIM
LectureZi=
    Calculateur= UNDEFINED
    DescripteursBrenvik= 9659874580
LectureDef= 40xD 22xB
Effacement= 1
LectureZIFLASH= 9659874580

Famille= BVA
LectureZi=
    Vehicule= X8
    Motorisation= QV10
    Calculateur= 9663201480
    DescripteursBrenvik= 9663201480
LectureDef=
Effacement= 1
LectureZIFLASH= 9663201480

Famille= AFIL
LectureZi=
    Vehicule= ZK
    Calculateur= NEW_VERSION
    DescripteursBrenvik= 9667700080
LectureDef= 00xZ
Effacement= 1
LectureZIFLASH= 9667700080

Famille= BVM
LectureZi=
    Motorisation= QV10
    Calculateur= UNDEFINED
    DescripteursBrenvik= 9667000080
LectureDef= 0JxZ 12xZ 16xZ 1AxZ
Effacement= 1
LectureZIFLASH= 9667000080
