Famille= INJ
LectureZi=
    Vehicule= ZK
    Motorisation= QV10
    Calculateur= UNDEFINED
    DescripteursBrenvik= 9661234580 9663456780
LectureDef= 21xA 22xB 31xC 40xD
Effacement= 1
LectureZIFLASH= 9663456780

Famille= ABS
LectureZi=
    Vehicule= ZK
    Calculateur= UNDEFINED
    DescripteursBrenvik= 4541200080
LectureDef= 21xA 22xB
Effacement= 1
LectureZIFLASH= 4541200080

Famille= BSI
LectureZi=
    Vehicule= ZK
    Calculateur= UNDEFINED
    DescripteursBrenvik= 9665478980
    DefautsDistants= 31xC 40xD
    VariantesOptions= RADIO
LectureDef= 21xA
Effacement= 1
LectureZIFLASH= 9665478980

Famille= AIRBAG
LectureZi=
    Vehicule= ZK
    Calculateur= UNDEFINED
    DescripteursBrenvik= 9658123480
LectureDef= 31xC
Effacement= 1
LectureZIFLASH= 9658123480

Famille= CLIM
LectureZi=
    Vehicule= ZK
    Calculateur= UNDEFINED
    DescripteursBrenvik= 9659874580
LectureDef= 40xD 22xB
Effacement= 1
LectureZIFLASH= 9659874580
